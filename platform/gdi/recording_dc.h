// A device that draws nothing and logs every call with its arguments, so a
// test can compare what was drawn with what GDI would have been asked for.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"

// Arguments in call order; GradientFill lists each vertex (x, y, Red, Green,
// Blue, Alpha), then each mesh entry's two indices, then the mode.
struct GdiCall {
    std::string name;
    std::vector<double> args;

    bool operator==(const GdiCall&) const = default;
};

std::ostream& operator<<(std::ostream& out, const GdiCall& call);

class RecordingDc : public GdiDevice {
public:
    RecordingDc();

    const std::vector<GdiCall>& Calls() const { return m_calls; }

private:
    static BOOL RecordMoveToEx(HDC dc, int x, int y, POINT* previous);
    static BOOL RecordLineTo(HDC dc, int x, int y);
    static COLORREF RecordSetPixel(HDC dc, int x, int y, COLORREF color);
    static BOOL RecordEllipse(HDC dc, int left, int top, int right, int bottom);
    static BOOL RecordGradientFill(HDC dc, TRIVERTEX* vertices, ULONG vertexCount, void* mesh,
                                   ULONG meshCount, ULONG mode);
    static int RecordSetGraphicsMode(HDC dc, int mode);
    static BOOL RecordSetWorldTransform(HDC dc, const XFORM* transform);
    static RecordingDc& Self(HDC dc) { return *static_cast<RecordingDc*>(dc); }

    void Record(const char* name, std::vector<double> args);

    static const GdiFunctions kFunctions;
    std::vector<GdiCall> m_calls;
    POINT m_position{0, 0};
    int m_graphicsMode = GM_COMPATIBLE;
};
