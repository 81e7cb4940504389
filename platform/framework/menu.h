// Menus from menu resources: popups whose items send their command to the
// frame, are updated when their popup opens, and show their prompt while
// highlighted.
#pragma once

#include "platform/framework/resources.h"

#include <vector>

class CFrameWnd;
class QAction;
class QMenu;

// The popups of a menu resource, children of the frame's window.
std::vector<QMenu*> AfxBuildMenu(const MenuResource& menu, CFrameWnd* pFrame);

// A command item of pMenu placed before pBefore (null: at the end).
QAction* AfxInsertMenuCommand(QMenu* pMenu, QAction* pBefore, LPCTSTR lpszText, UINT nID,
                              CFrameWnd* pFrame);

// The command id a menu item or toolbar button carries, 0 for none.
UINT AfxActionCommandId(const QAction* pAction);
