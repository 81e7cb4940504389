// The Windows scalar and handle types the framework's interfaces use, beyond
// the ones the OS layer already shares.
#pragma once

#include "platform/os/wintypes.h"

#include <cstdint>

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using INT_PTR = intptr_t;
using SHORT = int16_t;
using LPCTSTR = const char*;
using LPCSTR = const char*;

// A window handle is the widget that shows the window.
class QWidget;
using HWND = QWidget*;

#define _T(x) x

constexpr WORD LOWORD(WPARAM w) {
    return WORD(w & 0xFFFF);
}

// An opaque iterator over a framework list; null ends the walk.
struct __POSITION;
using POSITION = __POSITION*;
