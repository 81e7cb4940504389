// CToolBar: a row of command buttons from a toolbar resource; dockable on
// the frame's sides and floatable once docking is enabled.
#pragma once

#include "platform/framework/control_bar.h"
#include "platform/framework/standard_ids.h"

class QAction;
class QString;

// The tooltip of command nID: what follows the line feed of its string,
// empty when it has none.
QString AfxCommandTooltip(UINT nID);

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)

public:
    // dwCtrlStyle TBSTYLE_FLAT; dwStyle's CBRS_TOOLTIPS shows each
    // button's tooltip, CBRS_FLYBY its prompt in the status bar.
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                  CRect rcBorders = CRect(0, 0, 0, 0), UINT nID = AFX_IDW_TOOLBAR);
    BOOL LoadToolBar(UINT nIDResource);

    void OnDockingChanged() override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    int GetCount() const;
    UINT GetItemID(int nIndex) const;
    QAction* GetButtonAction(int nIndex) const;
};
