/*
 * Sets an item's state through the update handler of its command, or failing that by whether the
 * command has a handler at all.
 */
#include "platform/framework/cmd_ui.h"

#include "platform/framework/cmd_target.h"

#include <QAction>

void CCmdUI::Enable(BOOL bOn) {
    m_bEnabled = bOn;
    m_bEnableChanged = TRUE;
}

// A command about to run has nothing to show a check mark or text on.
void CCmdUI::SetCheck(int) {}
void CCmdUI::SetText(LPCTSTR) {}

void CActionCmdUI::Enable(BOOL bOn) {
    CCmdUI::Enable(bOn);
    m_pAction->setEnabled(bOn);
}

void CActionCmdUI::SetCheck(int nCheck) {
    // A QAction ignores setChecked while it is not checkable.
    m_pAction->setCheckable(true);
    m_pAction->setChecked(nCheck != 0);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    m_bEnableChanged = FALSE;
    const BOOL handled = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (!handled && bDisableIfNoHndler && !m_bEnableChanged) {
        // With info passed, OnCmdMsg only looks the command up; a null there would run it.
        AFX_CMDHANDLERINFO info{};
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return m_bEnabled;
}
