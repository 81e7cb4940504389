// The device-context calls the shape kinds draw with. An HDC points at a
// device whose first member is its function table, so every call is an
// inline jump through that table and code that draws links nothing.
#pragma once

#include "platform/os/wintypes.h"

using ULONG = uint32_t;
using COLOR16 = uint16_t;

struct POINT {
    LONG x;
    LONG y;
};

struct TRIVERTEX {
    LONG x;
    LONG y;
    COLOR16 Red;
    COLOR16 Green;
    COLOR16 Blue;
    COLOR16 Alpha;
};

struct GRADIENT_RECT {
    ULONG UpperLeft;
    ULONG LowerRight;
};

struct XFORM {
    float eM11;
    float eM12;
    float eM21;
    float eM22;
    float eDx;
    float eDy;
};

inline constexpr ULONG GRADIENT_FILL_RECT_H = 0;
inline constexpr ULONG GRADIENT_FILL_RECT_V = 1;
inline constexpr int GM_COMPATIBLE = 1;
inline constexpr int GM_ADVANCED = 2;

// COLORREF keeps red in the low byte, as 0x00BBGGRR.
constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue) {
    return COLORREF(red) | COLORREF(green) << 8 | COLORREF(blue) << 16;
}

struct GdiDevice;
using HDC = GdiDevice*;

// clang-format off (it breaks a long function-pointer member before its parameters)
struct GdiFunctions {
    BOOL (*MoveToEx)(HDC dc, int x, int y, POINT* previous);
    BOOL (*LineTo)(HDC dc, int x, int y);
    COLORREF (*SetPixel)(HDC dc, int x, int y, COLORREF color);
    BOOL (*Ellipse)(HDC dc, int left, int top, int right, int bottom);
    BOOL(*GradientFill)
    (HDC dc, TRIVERTEX* vertices, ULONG vertexCount, void* mesh, ULONG meshCount, ULONG mode);
    int (*SetGraphicsMode)(HDC dc, int mode);
    BOOL (*SetWorldTransform)(HDC dc, const XFORM* transform);
};
// clang-format on

// A device derives from this and fills the table; HDC is a pointer to it.
struct GdiDevice {
    const GdiFunctions* functions;
};

inline BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
    return dc->functions->MoveToEx(dc, x, y, previous);
}

inline BOOL LineTo(HDC dc, int x, int y) {
    return dc->functions->LineTo(dc, x, y);
}

inline COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
    return dc->functions->SetPixel(dc, x, y, color);
}

inline BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    return dc->functions->Ellipse(dc, left, top, right, bottom);
}

inline BOOL GradientFill(HDC dc, TRIVERTEX* vertices, ULONG vertexCount, void* mesh,
                         ULONG meshCount, ULONG mode) {
    return dc->functions->GradientFill(dc, vertices, vertexCount, mesh, meshCount, mode);
}

inline int SetGraphicsMode(HDC dc, int mode) {
    return dc->functions->SetGraphicsMode(dc, mode);
}

inline BOOL SetWorldTransform(HDC dc, const XFORM* transform) {
    return dc->functions->SetWorldTransform(dc, transform);
}
