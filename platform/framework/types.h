// The Windows scalar and handle types the framework's interfaces use, beyond
// the ones the OS layer already shares.
#pragma once

#include "platform/os/wintypes.h"

#include <cstdint>

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using TCHAR = char;
using LPCTSTR = const char*;
using LPTSTR = char*;
using LPCSTR = const char*;

#define _T(x) x

// An opaque iterator over a framework list; null ends the walk.
struct __POSITION;
using POSITION = __POSITION*;
