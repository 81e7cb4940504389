// The menus, keys and toolbar the programs must show, written out by number
// and text as their users see them.
#pragma once

#include "tests/shell/ui_probe.h"

#include <utility>

// The menu while a document is open (both programs).
std::vector<MenuPopup> ExpectedDocumentMenu();
// QuilloMDI's menu while no document is open.
std::vector<MenuPopup> ExpectedFrameMenu();
// The menu with the files already on the recent-file list in place of the
// placeholder, as the File menu shows them once a file was saved or opened.
std::vector<MenuPopup> WithRecentFiles(std::vector<MenuPopup> menu);

struct KeyCommand {
    const char* key;
    UINT id;
};
// The accelerator table of both programs.
std::vector<KeyCommand> ExpectedKeys();

// Toolbar ids in order, 0 for a separator, with each button's picture file.
std::vector<std::pair<UINT, const char*>> ExpectedToolbar();
