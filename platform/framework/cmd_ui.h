// CCmdUI: one user-interface item (menu item, toolbar button, or a command
// about to run) whose state the update handlers set.
#pragma once

#include "platform/framework/types.h"

class CCmdTarget;
class CWnd;
class QAction;
class QMenu;

class CCmdUI {
public:
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    virtual void SetText(LPCTSTR lpszText);
    // From an update handler: leave the item to the next target on the route.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Offers the item to pTarget's command route: its update handler, if any,
    // sets the state; otherwise, with bDisableIfNoHndler, the item is enabled
    // exactly when some handler on the route would run it. Returns the
    // resulting enabled state.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bEnabled = TRUE;
    BOOL m_bContinueRouting = FALSE;

    // What the item is: a menu item (m_pMenu and m_pAction), a toolbar
    // button (m_pAction) or a status-bar pane; m_pOther is the bar or the
    // frame that owns the menu.
    QMenu* m_pMenu = nullptr;
    QAction* m_pAction = nullptr;
    CWnd* m_pOther = nullptr;
};

// An item shown by a QAction (menu item or toolbar button): Enable greys it,
// SetCheck checks it or shows it pressed.
class CActionCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;
};
