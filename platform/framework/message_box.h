// Message boxes: MessageBoxA and AfxMessageBox, shown with QMessageBox.
// The result is the button pressed: IDOK, IDCANCEL, IDYES, IDNO, ...
#pragma once

#include "platform/framework/window_styles.h"

int MessageBoxA(HWND hWnd, LPCTSTR lpText, LPCTSTR lpCaption, UINT uType);

// Captioned with the application's name; owned by the main window.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The text of string nIDPrompt (empty when the table has none).
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = UINT(-1));
