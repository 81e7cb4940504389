/*
 * Runs a frame's status bar as a row of labels whose state sits in m_panes. Create makes the bar
 * and SetIndicators then fills it; before Create there is no widget and SetIndicators fails.
 * OnUpdateCmdUI sends an update request per indicator to the target, and a handler's Enable or
 * SetText comes back through CStatusCmdUI to EnablePane or SetPaneText. Both store the change in
 * the pane and let ShowPane bring the label into line.
 */
#include "platform/framework/status_bar.h"

#include "platform/framework/cmd_ui.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/resources.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

namespace {

// Ties an update request to a pane: m_pOther must be the CStatusBar and m_nIndex the pane's index,
// as OnUpdateCmdUI sets them before DoUpdate.
class CStatusCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override {
        CCmdUI::Enable(bOn);
        static_cast<CStatusBar*>(m_pOther)->EnablePane(int(m_nIndex), bOn);
    }
    void SetText(LPCTSTR lpszText) override {
        static_cast<CStatusBar*>(m_pOther)->SetPaneText(int(m_nIndex), lpszText);
    }
};

} // namespace

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    auto* pFrame = static_cast<CFrameWnd*>(pParentWnd);
    QMainWindow* pMain = pFrame ? pFrame->GetMainWindow() : nullptr;
    if (!pMain || m_hWnd)
        return FALSE;
    auto* bar = new QStatusBar(pMain);
    AttachToFrame(bar, nID, pFrame, dwStyle);
    pMain->setStatusBar(bar);
    bar->setVisible(dwStyle & WS_VISIBLE);
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    auto* bar = qobject_cast<QStatusBar*>(m_hWnd);
    // Indicators are set once; a bar that has panes refuses another list.
    if (!bar || !m_panes.empty())
        return FALSE;
    for (int i = 0; i < nIDCount; ++i) {
        const UINT nID = lpIDArray[i];
        auto* label = new QLabel(bar);
        label->setTextFormat(Qt::PlainText);
        Pane pane{nID, label, {}, TRUE};
        if (nID == ID_SEPARATOR) {
            // Stretch 1 gives the message pane the room the indicators leave.
            bar->addWidget(label, 1);
            pane.text = CFrameWnd::GetMessageString(AFX_IDS_IDLEMESSAGE);
        } else {
            LPCTSTR text = AfxFindString(nID);
            if (!text)
                return FALSE;
            pane.text = text;
            // Sized for its text, so that turning it off keeps the layout.
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            label->setAlignment(Qt::AlignCenter);
            // The 8 pixels are slack around the text: one 24 pixels wide gets a label of at least
            // 32.
            label->setMinimumWidth(
                QFontMetrics(label->font()).horizontalAdvance(pane.text.ToQString()) + 8);
            bar->addPermanentWidget(label);
        }
        m_panes.push_back(pane);
        ShowPane(m_panes.back());
    }
    return TRUE;
}

// With equal ids the lowest index wins. For ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM in
// that order, ID_INDICATOR_NUM gives 2.
int CStatusBar::CommandToIndex(UINT nIDFind) const {
    for (size_t i = 0; i < m_panes.size(); ++i) {
        if (m_panes[i].nID == nIDFind)
            return int(i);
    }
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const {
    return m_panes.at(size_t(nIndex)).nID;
}

void CStatusBar::ShowPane(Pane& pane) {
    const QString shown = pane.enabled ? pane.text.ToQString() : QString();
    // Idle time sets the same text over and over; an unchanged label must
    // not repaint.
    if (pane.label->text() != shown)
        pane.label->setText(shown);
}

void CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText) {
    // A bad index is ignored here, while EnablePane and GetItemID throw std::out_of_range through
    // at().
    if (nIndex < 0 || size_t(nIndex) >= m_panes.size())
        return;
    m_panes[size_t(nIndex)].text = lpszNewText ? lpszNewText : "";
    ShowPane(m_panes[size_t(nIndex)]);
}

CString CStatusBar::GetPaneText(int nIndex) const {
    if (nIndex < 0 || size_t(nIndex) >= m_panes.size())
        return {};
    const Pane& pane = m_panes[size_t(nIndex)];
    // A pane that is off reads as empty, just as it looks, though it keeps its text.
    return pane.enabled ? pane.text : CString();
}

void CStatusBar::EnablePane(int nIndex, BOOL bEnable) {
    Pane& pane = m_panes.at(size_t(nIndex));
    pane.enabled = bEnable;
    ShowPane(pane);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL) {
    // The message pane belongs to SetMessageText; only the indicators update,
    // and they never fall back to disabled for want of a handler.
    for (size_t i = 0; i < m_panes.size(); ++i) {
        if (m_panes[i].nID == ID_SEPARATOR)
            continue;
        // A new object per pane keeps one indicator's result from carrying over to the next.
        CStatusCmdUI state;
        state.m_nID = m_panes[i].nID;
        state.m_nIndex = UINT(i);
        state.m_pOther = this;
        state.DoUpdate(pTarget, FALSE);
    }
}
