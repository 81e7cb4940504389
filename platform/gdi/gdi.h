// The device-context calls the shape kinds draw with: half of the plug-in's
// contract (shapes/contract.h is the other). An HDC points at a device whose
// first member is its function table, so every call is an inline jump
// through that table and code that draws links nothing.
//
// Below is what a drawing device does (platform/gdi/qpainter_dc.h; the
// recording device of recording_dc.h logs each call and accepts them all):
// coordinates are logical units, mapped to device pixels by the world
// transform (the identity until SetWorldTransform); the pen is black, one
// device pixel wide whatever the transform; the brush is white. Nothing is
// selected into a device and nothing here raises. Precondition of every
// call: dc is a live device.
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

// Moves the current position (starting at 0, 0) to (x, y) without drawing;
// *previous, when not null, receives the position before. TRUE.
inline BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
    return dc->functions->MoveToEx(dc, x, y, previous);
}

// Draws a line with the pen from the current position to (x, y), leaving
// out the end pixel (a line to where it starts draws nothing), and makes
// (x, y) the current position. TRUE.
inline BOOL LineTo(HDC dc, int x, int y) {
    return dc->functions->LineTo(dc, x, y);
}

// Sets the device pixel under (x, y) to color. Returns color, the colour
// the pixel was given.
inline COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
    return dc->functions->SetPixel(dc, x, y, color);
}

// Draws the ellipse inscribed in the box between (left, top) and (right,
// bottom), corners in either order: filled with the brush, outlined with
// the pen inside the box, its right and bottom edges left out, so an empty
// box draws nothing. TRUE.
inline BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    return dc->functions->Ellipse(dc, left, top, right, bottom);
}

// Fills each of the meshCount GRADIENT_RECTs in mesh (indices into the
// vertexCount vertices) as a box between its two vertices, right and bottom
// edges left out, blended from one vertex's colour to the other's:
// GRADIENT_FILL_RECT_H across x, GRADIENT_FILL_RECT_V down y, each 16-bit
// channel's high byte used, each vertex's colour on its own edge. FALSE,
// drawing nothing, for any other mode or an index past the vertices; else
// TRUE.
inline BOOL GradientFill(HDC dc, TRIVERTEX* vertices, ULONG vertexCount, void* mesh,
                         ULONG meshCount, ULONG mode) {
    return dc->functions->GradientFill(dc, vertices, vertexCount, mesh, meshCount, mode);
}

// Sets the graphics mode (GM_COMPATIBLE at first); GM_ADVANCED lets
// SetWorldTransform act. Returns the mode before, or 0, changing nothing,
// for an unknown mode or for GM_COMPATIBLE while the world transform is not
// the identity.
inline int SetGraphicsMode(HDC dc, int mode) {
    return dc->functions->SetGraphicsMode(dc, mode);
}

// Makes *transform (x' = eM11 x + eM21 y + eDx, y' = eM12 x + eM22 y + eDy)
// the world transform for the calls that follow. FALSE, changing nothing,
// outside GM_ADVANCED or for a transform that cannot be inverted; else TRUE.
inline BOOL SetWorldTransform(HDC dc, const XFORM* transform) {
    return dc->functions->SetWorldTransform(dc, transform);
}
