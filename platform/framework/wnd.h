// CWnd: a framework window. Its widget (m_hWnd) forwards the events the
// framework handles to the virtual message handlers below.
#pragma once

#include "platform/framework/cmd_target.h"
#include "platform/framework/cstring.h"
#include "platform/framework/geometry.h"
#include "platform/framework/window_styles.h"

#include <memory>

class QObject;

class CFrameWnd;
struct CCreateContext;

struct CREATESTRUCT {
    void* lpCreateParams; // the CCreateContext, when there is one
    HWND hwndParent;
    int cy, cx, y, x;
    DWORD style;
    LPCTSTR lpszName;
    DWORD dwExStyle;
};
using LPCREATESTRUCT = CREATESTRUCT*;

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)

public:
    CWnd();
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    // The framework window that owns widget hWnd, if any.
    static CWnd* FromHandle(HWND hWnd);

    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    // Destroys the window and its child windows, children first.
    virtual BOOL DestroyWindow();

    BOOL ShowWindow(int nCmdShow);
    void UpdateWindow();
    BOOL IsWindowVisible() const;
    CString GetWindowText() const;
    void GetClientRect(LPRECT lpRect) const;
    void Invalidate(BOOL bErase = TRUE);
    void SetFocus();
    void DragAcceptFiles(BOOL bAccept = TRUE);

    CWnd* GetParent() const;
    CFrameWnd* GetParentFrame() const;
    // This window as a frame; null when it is none.
    virtual CFrameWnd* AsFrameWnd() { return nullptr; }
    // Child control nID: the window object bound to it, else one that the
    // control keeps for as long as it lives; null when there is no such
    // control.
    CWnd* GetDlgItem(int nID) const;
    UINT GetDlgCtrlID() const { return m_nID; }

    // WM_COMMAND (wParam the command id) and WM_CLOSE; PostMessage delivers
    // them once the current event has been handled.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Binds this object to a widget the framework did not create for it
    // (a dialog control); the widget stays owned by its parent.
    BOOL SubclassWindow(HWND hWnd);

    // Message handlers; the base versions are the default processing.
    afx_msg virtual int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg virtual void OnDestroy();
    afx_msg virtual void OnClose();
    afx_msg virtual void OnPaint();
    afx_msg virtual void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg virtual void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg virtual void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg virtual void OnSize(UINT nType, int cx, int cy);
    afx_msg virtual void OnSetFocus();

    // A command from a menu, key or button: it runs only when its update
    // handler leaves it enabled.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);

protected:
    // Called with the window gone; windows that live on the heap on their
    // own (frames, views) delete themselves here.
    virtual void PostNcDestroy();

    // Takes ownership of a widget created for this window.
    void Attach(HWND hWnd, UINT nID);

    UINT m_nID = 0;
    // Asked once per paint: whether it erases the background first. It does
    // after Invalidate(TRUE) and when nobody asked for the paint (the window
    // system lost what was shown), not after Invalidate(FALSE) alone.
    BOOL TakeErase();

private:
    void ReleaseWidget();
    BOOL m_bOwnsWidget = FALSE;
    BOOL m_bPaintRequested = FALSE; // Invalidate since the last paint
    BOOL m_bErasePending = FALSE;   // Invalidate(TRUE) since the last paint
    // Ends the watch on the widget's destruction together with this object.
    std::unique_ptr<QObject> m_pWatch;
};

// The command id of the WM_COMMAND being handled, 0 outside one.
UINT AfxGetCurrentCommandId();
