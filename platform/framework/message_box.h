// Message boxes: MessageBoxA and AfxMessageBox, shown with QMessageBox.
// The result is the button pressed: IDOK, IDCANCEL, IDYES, IDNO, ...
#pragma once

#include "platform/framework/window_styles.h"

int MessageBoxA(HWND hWnd, LPCTSTR lpText, LPCTSTR lpCaption, UINT uType);

// Captioned with the application's name; owned by the main window.
int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The text of string nIDPrompt (empty when the table has none).
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = UINT(-1));

// A file the framework could not read, write or print: the text of string
// nIDPrompt ("Failed to open document."), then a line naming the file and
// the reason; an exclamation icon and OK.
int AfxMessageBoxForFile(UINT nIDPrompt, LPCTSTR lpszPathName, LPCTSTR lpszReason);
