// Window, control-bar, show-state and message-box constants.
#pragma once

#include "platform/framework/types.h"

// Window styles
inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
// The same bit as WS_TABSTOP: it means a tab stop on a child control and a maximize box on a
// window with a caption, so a test must know which kind of window it has.
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
// Shares its bit with WS_MINIMIZEBOX in the same way.
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_BORDER = 0x00800000;
// Two bits, one of them WS_BORDER. A test has to compare the masked style with WS_CAPTION, since a
// window with only a border also gives a nonzero result.
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_POPUP = 0x80000000;
// Adds up to 0x00CF0000; WS_OVERLAPPED is zero and cannot be tested for as a bit.
inline constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// A creation that leaves the window's place or size to the system.
inline constexpr int CW_USEDEFAULT = int(0x80000000);

// Frame styles: the frame's title shows the active document's title.
inline constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
// Puts the document's title ahead of the application's name.
inline constexpr DWORD FWS_PREFIXTITLE = 0x00004000;

// Dialog styles
inline constexpr DWORD DS_MODALFRAME = 0x80;

// Static-control styles
inline constexpr DWORD SS_LEFT = 0x0;
inline constexpr DWORD SS_CENTER = 0x1;
inline constexpr DWORD SS_RIGHT = 0x2;
inline constexpr DWORD SS_ICON = 0x3;
// The types above are numbers, not flags: SS_ICON (3) has the bits of both SS_CENTER and SS_RIGHT.
// Mask the style and compare; SS_NOPREFIX lies outside the mask.
inline constexpr DWORD SS_TYPEMASK = 0x1F;
inline constexpr DWORD SS_NOPREFIX = 0x80;

// Button styles
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x1;

// Edit styles (rich edit controls share them)
inline constexpr DWORD ES_MULTILINE = 0x0004;
inline constexpr DWORD ES_READONLY = 0x0800;
// Enter starts a new line in a multiline edit instead of pressing the dialog's default button.
inline constexpr DWORD ES_WANTRETURN = 0x1000;

// Control-bar styles
inline constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
inline constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
// The four side bits together.
inline constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
inline constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP;
inline constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM;
inline constexpr DWORD CBRS_TOOLTIPS = 0x0010;
inline constexpr DWORD CBRS_FLYBY = 0x0020;
inline constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0080;
inline constexpr DWORD CBRS_GRIPPER = 0x00400000;

// Toolbar control styles
inline constexpr DWORD TBSTYLE_FLAT = 0x0800;

// Show states
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;
inline constexpr int SW_SHOWDEFAULT = 10;

// Message boxes
inline constexpr UINT MB_OK = 0x0;
inline constexpr UINT MB_OKCANCEL = 0x1;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
inline constexpr UINT MB_YESNOCANCEL = 0x3;
inline constexpr UINT MB_YESNO = 0x4;
inline constexpr UINT MB_RETRYCANCEL = 0x5;
// The button sets are numbers in the low four bits, so they are masked and compared. MB_YESNO |
// MB_ICONQUESTION is 0x24: this mask gives 4, MB_ICONMASK gives 0x20.
inline constexpr UINT MB_TYPEMASK = 0xF;
inline constexpr UINT MB_ICONHAND = 0x10;
inline constexpr UINT MB_ICONQUESTION = 0x20;
// Has the bits of both MB_ICONHAND and MB_ICONQUESTION, so testing for a single icon bit would
// mistake it for either.
inline constexpr UINT MB_ICONEXCLAMATION = 0x30;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONASTERISK = 0x40;
inline constexpr UINT MB_ICONMASK = 0xF0;
inline constexpr UINT MB_DEFMASK = 0xF00;

// Mouse key flags
inline constexpr UINT MK_LBUTTON = 0x0001;
inline constexpr UINT MK_RBUTTON = 0x0002;
inline constexpr UINT MK_SHIFT = 0x0004;
inline constexpr UINT MK_CONTROL = 0x0008;
inline constexpr UINT MK_MBUTTON = 0x0010;

// Messages the framework sends between its own windows.
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_COMMAND = 0x0111;
