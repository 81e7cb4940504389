// CCmdUI: one user-interface item (menu item, toolbar button, or a command
// about to run) whose state the update handlers set.
#pragma once

#include "platform/framework/types.h"

class CCmdTarget;

class CCmdUI {
public:
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    virtual void SetText(LPCTSTR lpszText);

    // Offers the item to pTarget's command route: its update handler, if any,
    // sets the state; otherwise, with bDisableIfNoHndler, the item is enabled
    // exactly when some handler on the route would run it. Returns the
    // resulting enabled state.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bEnabled = TRUE;
};
