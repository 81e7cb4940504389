// The programs' own resource, control and command ids.
#pragma once

#include "drawing/doc_command_ids.h"
#include "platform/os/wintypes.h"
#include "view/view_command_ids.h"

// Resources
inline constexpr UINT IDD_ABOUTBOX = 100;
inline constexpr UINT IDP_OLE_INIT_FAILED = 100;
inline constexpr UINT IDR_MAINFRAME = 128;  // main frame, its menu, keys, toolbar and icon
inline constexpr UINT IDR_QUILLOTYPE = 129; // the document type of the multi-document program

// Controls
inline constexpr UINT IDC_ABOUT_TEXT = 1001;

// Commands: the document's and the view's live with them; this one only
// has a prompt.
inline constexpr UINT ID_TXN_TOGGLE = 32792;
// View > History: shows and hides the main frame's History panel.
inline constexpr UINT ID_VIEW_HISTORY = 32793;
