/*
 * Calls made through an HDC arrive here by way of the function table, and each is turned into a
 * name and a flat list of doubles that Record appends to the device's log in call order. Position
 * and graphics mode are the only other state, kept because MoveToEx and SetGraphicsMode hand back
 * the previous value.
 */
#include "platform/gdi/recording_dc.h"

#include <ostream>

// Entries match the members of GdiFunctions by position, so both lists must keep the same order.
const GdiFunctions RecordingDc::kFunctions = {
    RecordMoveToEx,     RecordLineTo,          RecordSetPixel,          RecordEllipse,
    RecordGradientFill, RecordSetGraphicsMode, RecordSetWorldTransform,
};

RecordingDc::RecordingDc() : GdiDevice{&kFunctions} {}

// A move to 3, 4 prints as MoveToEx(3, 4); the separator starts empty so that no comma precedes
// the first argument.
std::ostream& operator<<(std::ostream& out, const GdiCall& call) {
    out << call.name << '(';
    const char* separator = "";
    for (double arg : call.args) {
        out << separator << arg;
        separator = ", ";
    }
    return out << ')';
}

void RecordingDc::Record(const char* name, std::vector<double> args) {
    m_calls.push_back({name, std::move(args)});
}

BOOL RecordingDc::RecordMoveToEx(HDC dc, int x, int y, POINT* previous) {
    RecordingDc& self = Self(dc);
    if (previous)
        *previous = self.m_position;
    self.m_position = {x, y};
    self.Record("MoveToEx", {double(x), double(y)});
    return TRUE;
}

BOOL RecordingDc::RecordLineTo(HDC dc, int x, int y) {
    RecordingDc& self = Self(dc);
    // A later MoveToEx then reports the line's end as the previous position.
    self.m_position = {x, y};
    self.Record("LineTo", {double(x), double(y)});
    return TRUE;
}

COLORREF RecordingDc::RecordSetPixel(HDC dc, int x, int y, COLORREF color) {
    Self(dc).Record("SetPixel", {double(x), double(y), double(color)});
    return color;
}

BOOL RecordingDc::RecordEllipse(HDC dc, int left, int top, int right, int bottom) {
    Self(dc).Record("Ellipse", {double(left), double(top), double(right), double(bottom)});
    return TRUE;
}

// Two vertices and one rectangle log 2 * 6 + 2 + 1 = 15 numbers. The mesh is read as GRADIENT_RECT
// entries whatever the mode.
BOOL RecordingDc::RecordGradientFill(HDC dc, TRIVERTEX* vertices, ULONG vertexCount, void* mesh,
                                     ULONG meshCount, ULONG mode) {
    std::vector<double> args;
    for (ULONG k = 0; k < vertexCount; ++k) {
        const TRIVERTEX& v = vertices[k];
        args.insert(args.end(), {double(v.x), double(v.y), double(v.Red), double(v.Green),
                                 double(v.Blue), double(v.Alpha)});
    }
    const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
    for (ULONG k = 0; k < meshCount; ++k)
        args.insert(args.end(), {double(rects[k].UpperLeft), double(rects[k].LowerRight)});
    args.push_back(double(mode));
    Self(dc).Record("GradientFill", std::move(args));
    return TRUE;
}

int RecordingDc::RecordSetGraphicsMode(HDC dc, int mode) {
    RecordingDc& self = Self(dc);
    self.Record("SetGraphicsMode", {double(mode)});
    int previous = self.m_graphicsMode;
    self.m_graphicsMode = mode;
    return previous;
}

BOOL RecordingDc::RecordSetWorldTransform(HDC dc, const XFORM* t) {
    // The floats widen exactly, so 0.1f is logged as double(0.1f), which does not equal 0.1.
    Self(dc).Record("SetWorldTransform", {t->eM11, t->eM12, t->eM21, t->eM22, t->eDx, t->eDy});
    return TRUE;
}
