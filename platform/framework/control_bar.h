// CControlBar: a bar of a frame (toolbar, status bar) that updates its
// items in idle time.
#pragma once

#include "platform/framework/wnd.h"

class CFrameWnd;

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)

public:
    ~CControlBar() override;

    DWORD GetBarStyle() const { return m_dwStyle; }
    // The sides the bar may be docked on (CBRS_ALIGN_*); 0 keeps it fixed.
    // It docks where both the bar and its frame allow.
    virtual void EnableDocking(DWORD dwDockStyle);
    // The sides both the bar and its frame allow.
    DWORD GetDockingSides() const;
    // Called when those sides change.
    virtual void OnDockingChanged() {}

    // Updates the bar's items through pTarget's command route.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;

protected:
    // Attaches the bar's widget and enters the bar in its frame's list.
    void AttachToFrame(HWND hWnd, UINT nID, CFrameWnd* pFrame, DWORD dwStyle);
    void OnDestroy() override;

    DWORD m_dwStyle = 0;
    DWORD m_dwDockStyle = 0;
    CFrameWnd* m_pDockSite = nullptr;

private:
    void RemoveFromFrame();
};
