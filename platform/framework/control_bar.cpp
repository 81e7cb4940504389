/*
 * Keeps a bar and its frame's list of bars in step: attaching enters the bar, and both window
 * destruction and the destructor take it out again.
 */
#include "platform/framework/control_bar.h"

#include "platform/framework/frame_wnd.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

CControlBar::~CControlBar() {
    RemoveFromFrame();
}

void CControlBar::AttachToFrame(HWND hWnd, UINT nID, CFrameWnd* pFrame, DWORD dwStyle) {
    Attach(hWnd, nID);
    m_dwStyle = dwStyle;
    m_pDockSite = pFrame;
    pFrame->m_listControlBars.push_back(this);
}

void CControlBar::OnDestroy() {
    RemoveFromFrame();
}

void CControlBar::RemoveFromFrame() {
    if (m_pDockSite) {
        std::erase(m_pDockSite->m_listControlBars, this);
        // Clearing the pointer makes a second call harmless, as when the destructor runs after
        // OnDestroy.
        m_pDockSite = nullptr;
    }
}

void CControlBar::EnableDocking(DWORD dwDockStyle) {
    m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY;
    OnDockingChanged();
}

DWORD CControlBar::GetDockingSides() const {
    // Without a frame no side is allowed.
    return m_pDockSite ? m_dwDockStyle & m_pDockSite->m_dwDockStyle : 0;
}
