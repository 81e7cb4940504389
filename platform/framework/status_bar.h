// CStatusBar: the message pane (ID_SEPARATOR) and indicator panes, whose
// text shows while their update handler leaves them enabled.
#pragma once

#include "platform/framework/control_bar.h"
#include "platform/framework/standard_ids.h"

#include <vector>

class QLabel;

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)

public:
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR);
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    // Gives -1 when no pane has the id.
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void SetPaneText(int nIndex, LPCTSTR lpszNewText);
    CString GetPaneText(int nIndex) const;
    void EnablePane(int nIndex, BOOL bEnable);

    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

private:
    struct Pane {
        UINT nID;
        // Owned by the QStatusBar, its Qt parent, not by the pane.
        QLabel* label;
        // Kept while the pane is off, so that enabling it brings the text back.
        CString text;
        BOOL enabled;
    };
    void ShowPane(Pane& pane);
    // In the order of the ids given to SetIndicators; a pane's index is its place here.
    std::vector<Pane> m_panes;
};
