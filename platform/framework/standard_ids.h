// The framework's standard command, control, window and string ids.
#pragma once

#include "platform/framework/types.h"

// Numbers the commands, bars, indicators and texts that toolbars, message maps and the string
// table refer to. One number can serve two uses: a command's id also finds its prompt in
// AfxFindStandardString, and a bar's id is also its View menu command. Zero marks a separator,
// which CToolBar turns into a gap and CStatusBar into the message pane. Lookups go by the number
// alone, so a new id must not reuse one unless it is meant as an alias.
inline constexpr UINT ID_SEPARATOR = 0;
inline constexpr UINT IDOK = 1;
inline constexpr UINT IDCANCEL = 2;
inline constexpr UINT IDABORT = 3;
inline constexpr UINT IDRETRY = 4;
inline constexpr UINT IDIGNORE = 5;
inline constexpr UINT IDYES = 6;
inline constexpr UINT IDNO = 7;

// File
inline constexpr UINT ID_FILE_NEW = 57600;
inline constexpr UINT ID_FILE_OPEN = 57601;
inline constexpr UINT ID_FILE_CLOSE = 57602;
inline constexpr UINT ID_FILE_SAVE = 57603;
inline constexpr UINT ID_FILE_SAVE_AS = 57604;
inline constexpr UINT ID_FILE_PRINT_SETUP = 57606;
inline constexpr UINT ID_FILE_PRINT = 57607;
inline constexpr UINT ID_FILE_PRINT_DIRECT = 57608;
inline constexpr UINT ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr UINT ID_FILE_MRU_FILE1 = 57616; // also the menu's recent-file placeholder
inline constexpr UINT ID_FILE_MRU_FILE16 = 57631;
// The range is inclusive and has no gaps: 57631 - 57616 + 1 gives 16 recent files.
// AfxFindStandardString answers the whole range with one prompt.
inline constexpr UINT ID_FILE_MRU_FIRST = ID_FILE_MRU_FILE1;
inline constexpr UINT ID_FILE_MRU_LAST = ID_FILE_MRU_FILE16;

// Edit
inline constexpr UINT ID_EDIT_COPY = 57634;
inline constexpr UINT ID_EDIT_CUT = 57635;
inline constexpr UINT ID_EDIT_PASTE = 57637;
inline constexpr UINT ID_EDIT_UNDO = 57643;
inline constexpr UINT ID_EDIT_REDO = 57644;

// Application and panes
inline constexpr UINT ID_APP_ABOUT = 57664;
inline constexpr UINT ID_APP_EXIT = 57665;
// CView maps this and ID_PREV_PANE to the same handlers, which keep both commands disabled.
inline constexpr UINT ID_NEXT_PANE = 57680;
inline constexpr UINT ID_PREV_PANE = 57681;

// Print preview's toolbar
inline constexpr UINT AFX_ID_PREVIEW_CLOSE = 58112;
inline constexpr UINT AFX_ID_PREVIEW_NUMPAGE = 58113; // one page or two
inline constexpr UINT AFX_ID_PREVIEW_NEXT = 58114;
inline constexpr UINT AFX_ID_PREVIEW_PREV = 58115;
inline constexpr UINT AFX_ID_PREVIEW_PRINT = 58116;
inline constexpr UINT AFX_ID_PREVIEW_ZOOMIN = 58117;
inline constexpr UINT AFX_ID_PREVIEW_ZOOMOUT = 58118;

// Control bars; their View menu commands share the bars' ids.
inline constexpr UINT AFX_IDW_TOOLBAR = 59392;
inline constexpr UINT AFX_IDW_STATUS_BAR = 59393;
// Being the same number, the bar's id finds the command's prompt too, and changing one changes
// both.
inline constexpr UINT ID_VIEW_TOOLBAR = AFX_IDW_TOOLBAR;
inline constexpr UINT ID_VIEW_STATUS_BAR = AFX_IDW_STATUS_BAR;
inline constexpr UINT AFX_IDW_PREVIEW_BAR = 59397;
inline constexpr UINT AFX_IDW_PANE_FIRST = 59648;

// Status-bar indicators
inline constexpr UINT ID_INDICATOR_CAPS = 59137;
inline constexpr UINT ID_INDICATOR_NUM = 59138;
inline constexpr UINT ID_INDICATOR_SCRL = 59139;

// Strings
inline constexpr UINT AFX_IDS_APP_TITLE = 57344;
// CStatusBar puts this text in a new message pane.
inline constexpr UINT AFX_IDS_IDLEMESSAGE = 57345;

// The framework's own texts; a program's string table may replace them.
inline constexpr UINT AFX_IDS_UNTITLED = 61443;
inline constexpr UINT AFX_IDS_ALLFILTER = 61444;
inline constexpr UINT AFX_IDS_OPENFILE = 61445;
inline constexpr UINT AFX_IDS_SAVEFILE = 61446;
inline constexpr UINT AFX_IDS_ONEPAGE = 61464;
inline constexpr UINT AFX_IDS_TWOPAGE = 61465;
inline constexpr UINT AFX_IDS_PREVIEWPAGEDESC = 61467; // "Page %u\nPages %u-%u"
inline constexpr UINT AFX_IDP_ASK_TO_SAVE = 61700;
inline constexpr UINT AFX_IDP_FAILED_TO_OPEN_DOC = 61701;
inline constexpr UINT AFX_IDP_FAILED_TO_SAVE_DOC = 61702;
inline constexpr UINT AFX_IDP_FAILED_TO_PRINT = 61703;
