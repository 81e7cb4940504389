// CPreviewView: print preview inside the frame, over its client area. It
// shows the printing view's pages on a grey ground, fitted to the window or
// zoomed in two steps, one page or two side by side, and puts its own
// toolbar (CPreviewBar) in place of the frame's bars while it is up; the
// message pane names the pages shown. Each page is drawn as the printer
// draws it, through the view's OnPrepareDC and OnPrint, onto an image of
// the page at the preview's scale.
//
// While the preview shows, the frame routes commands to it first, then to
// itself and the application (CFrameWnd::IsInPreviewMode): the views'
// and documents' commands are disabled. Esc closes the preview, as Close
// does; Print closes it and runs the view's Print command.
#pragma once

#include "platform/framework/preview_bar.h"
#include "platform/framework/print_info.h"
#include "platform/framework/wnd.h"

#include <QPointer>
#include <QRect>

#include <map>
#include <vector>

class CFrameWnd;
class CView;
class QImage;
class QPainter;

class CPreviewView : public CWnd {
    DECLARE_DYNAMIC(CPreviewView)

public:
    // Shows the preview of pPrintView's printing in pFrame; info is what
    // the view's OnPreparePrinting made of the job. FALSE, and nothing
    // shown, when pFrame shows a preview already or has no main window.
    static BOOL Show(CFrameWnd* pFrame, CView* pPrintView, const CPrintInfo& info);

    afx_msg void OnPreviewClose();
    afx_msg void OnPreviewPrint();
    afx_msg void OnNextPage();
    afx_msg void OnPrevPage();
    afx_msg void OnNumPageChange();
    afx_msg void OnZoomIn();
    afx_msg void OnZoomOut();
    afx_msg void OnUpdateNextPage(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePrevPage(CCmdUI* pCmdUI);
    afx_msg void OnUpdateNumPageChange(CCmdUI* pCmdUI);
    afx_msg void OnUpdateZoomIn(CCmdUI* pCmdUI);
    afx_msg void OnUpdateZoomOut(CCmdUI* pCmdUI);

    // The canvas the pages lie on, and where the shown page nSlot (0, or 1
    // for the second of two) lies on it; an empty rectangle for none.
    QWidget* GetCanvas() const;
    QRect GetPageRect(size_t nSlot) const;

    // For the preview's widgets: lays the pages out for the window's size,
    // and paints the part exposed of the canvas they lie on.
    void Layout();
    void PaintPages(QPainter& painter, const QRect& exposed);

    DECLARE_MESSAGE_MAP()

protected:
    void OnDestroy() override;
    void PostNcDestroy() override;

private:
    enum Zoom { kFit, kMiddle, kNear };

    CPreviewView(CFrameWnd* pFrame, CView* pPrintView, const CPrintInfo& info);
    BOOL Create();
    // The printing view, or null once it has gone (its document closed).
    CView* PrintView() const;
    UINT PagesShown() const { return m_zoom == kFit ? m_nPages : 1; }
    BOOL PageExists(UINT nPage);
    QImage RenderPage(UINT nPage, QSize size);
    void ShowPage(UINT nPage);
    void ShowPageDescription();
    void Close();

    CFrameWnd* m_pFrame;
    QPointer<QWidget> m_viewWidget; // the printing view's window
    CPrintInfo m_info;
    CPreviewBar m_bar;
    std::vector<QPointer<QWidget>> m_hiddenBars; // the frame's, shown again at the end
    std::map<UINT, BOOL> m_pageExists;
    UINT m_nCurPage;
    UINT m_nPages = 1; // side by side when fitted
    Zoom m_zoom = kFit;
    double m_scale = 1;             // screen pixels per printer pixel
    std::vector<QRect> m_pageRects; // on the canvas, one per page shown
};
