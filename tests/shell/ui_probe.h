// Reads what the user sees of the main frame: its menu bar, keys, toolbar
// and status bar.
#pragma once

#include "platform/os/wintypes.h"

#include <QKeySequence>
#include <QString>

#include <ostream>
#include <vector>

class CStatusBar;
class CToolBar;
class QAction;
class QMenu;

// One menu item; a separator has id 0 and no text.
struct MenuEntry {
    UINT id;
    QString text;
    bool checked = false;
    friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
};
struct MenuPopup {
    QString title;
    std::vector<MenuEntry> items;
    friend bool operator==(const MenuPopup&, const MenuPopup&) = default;
};
std::ostream& operator<<(std::ostream& out, const MenuPopup& popup);

inline MenuEntry Separator() {
    return {0, ""};
}

// Each popup is opened first, so its items show their updated state.
std::vector<MenuPopup> ReadMenuBar();

// The keys of the main frame's accelerators.
std::vector<QKeySequence> FrameKeys();

CToolBar* MainToolBar();
CStatusBar* MainStatusBar();
QAction* ToolbarAction(UINT nID);
// Moves the pointer onto a toolbar button, or off the toolbar.
void HoverToolbarButton(UINT nID);
void LeaveToolbar();
