// The programs' own resource, control and command ids.
#pragma once

#include "platform/os/wintypes.h"

// Resources
inline constexpr UINT IDD_ABOUTBOX = 100;
inline constexpr UINT IDP_OLE_INIT_FAILED = 100;
inline constexpr UINT IDR_MAINFRAME = 128;  // main frame, its menu, keys, toolbar and icon
inline constexpr UINT IDR_QUILLOTYPE = 129; // the document type of the multi-document program

// Controls
inline constexpr UINT IDC_ABOUT_TEXT = 1001;

// Commands
inline constexpr UINT ID_STRESS_MANY_TXNS = 32771;
inline constexpr UINT ID_STRESS_ONE_TXN = 32772;
inline constexpr UINT ID_INSERT_LINE = 32773;
inline constexpr UINT ID_INSERT_SPLINE = 32774;
inline constexpr UINT ID_INSERT_RECTANGLE = 32775;
inline constexpr UINT ID_INSERT_CIRCLE = 32776;
inline constexpr UINT ID_INSERT_ELLIPSE = 32777;
inline constexpr UINT ID_VIEW_DRAW_OBJECTS = 32783;
inline constexpr UINT ID_TXN_OPEN_LONG = 32785;
inline constexpr UINT ID_TXN_COMMIT = 32786;
inline constexpr UINT ID_TXN_CANCEL = 32787;
inline constexpr UINT ID_TXN_TOGGLE = 32792;
