// The view's printing through QPrinter, and its print preview (CPreviewView).
#include "platform/framework/app.h"
#include "platform/framework/dc.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/message_box.h"
#include "platform/framework/print_failure.h"
#include "platform/framework/preview_view.h"
#include "platform/framework/print_info.h"
#include "platform/framework/standard_ids.h"
#include "platform/framework/view.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace {

// The application's main window comes first as the dialog's parent; the view's own widget serves
// only when there is no main window.
QWidget* DialogParent(const CWnd* pView) {
    CWnd* pMain = AfxGetMainWnd();
    return pMain ? pMain->m_hWnd : pView->m_hWnd;
}

} // namespace

BOOL CView::OnPreparePrinting(CPrintInfo*) {
    return TRUE;
}
void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

// Without a page count, printing stops after the first page.
void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo) {
    // 0xFFFF as the last page means that the count is unknown. Page 1 then gets TRUE and page 2
    // FALSE, which ends the loop in PrintPages. Without a print info there is nothing to decide.
    if (pInfo)
        pInfo->m_bContinuePrinting = pInfo->GetMaxPage() != 0xFFFF || pInfo->m_nCurPage == 1;
}

void CView::OnPrint(CDC* pDC, CPrintInfo*) {
    OnDraw(pDC);
}

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
    // No dialog means that the page range stays as the caller's info holds it.
    if (pInfo->m_bDirect || pInfo->m_bPreview)
        return TRUE;
    QPrintDialog dialog(pInfo->m_pPrinter, DialogParent(this));
    // The dialog can offer page limits only if the maximum was set before this call.
    if (pInfo->GetMaxPage() != 0xFFFF)
        dialog.setMinMax(int(pInfo->GetMinPage()), int(pInfo->GetMaxPage()));
    if (dialog.exec() != QDialog::Accepted)
        return FALSE;
    // With any other choice in the dialog, the range already in the info stays.
    if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
        pInfo->m_nFromPage = UINT(dialog.fromPage());
        pInfo->m_nToPage = UINT(dialog.toPage());
    }
    return TRUE;
}

void CView::PrintPages(QPrinter* pPrinter, CPrintInfo* pInfo) {
    QPainter painter;
    // When the printer cannot be opened, neither OnBeginPrinting nor OnEndPrinting runs.
    if (!painter.begin(pPrinter)) {
        AfxReportPrintFailure(GetDocument(), pPrinter);
        return;
    }
    CDC dc(painter, TRUE);
    const QRect page = pPrinter->pageLayout().paintRectPixels(pPrinter->resolution());
    OnBeginPrinting(&dc, pInfo);
    for (UINT nPage = pInfo->GetFromPage(); nPage <= pInfo->GetToPage(); ++nPage) {
        pInfo->m_nCurPage = nPage;
        // Set again for each page, so that only what OnPrepareDC decides for this page counts.
        pInfo->m_bContinuePrinting = TRUE;
        OnPrepareDC(&dc, pInfo);
        if (!pInfo->m_bContinuePrinting)
            break;
        // Beginning the painter has already opened the first sheet. For pages 3 to 5 a new one is
        // started before 4 and 5 only, and none once OnPrepareDC has ended the job.
        if (nPage != pInfo->GetFromPage())
            pPrinter->newPage();
        pInfo->m_rectDraw = CRect(0, 0, page.width(), page.height());
        OnPrint(&dc, pInfo);
    }
    OnEndPrinting(&dc, pInfo);
    painter.end();
}

void CView::OnFilePrint() {
    CPrintInfo info;
    info.m_pPrinter = AfxGetApp()->GetPrinter();
    // The id is known only while SendMessage is handling the command; called from elsewhere, this
    // reads 0 and the job is not direct.
    info.m_bDirect = AfxGetCurrentCommandId() == ID_FILE_PRINT_DIRECT;
    if (OnPreparePrinting(&info))
        PrintPages(info.m_pPrinter, &info);
}

// The preview shows in the main frame, over its client area, as long as
// the user keeps it up.
void CView::OnFilePrintPreview() {
    CWnd* pMain = AfxGetMainWnd();
    CFrameWnd* pFrame = pMain && pMain->IsKindOf(RUNTIME_CLASS(CFrameWnd))
                            ? static_cast<CFrameWnd*>(pMain)
                            : GetParentFrame();
    CPrintInfo info;
    info.m_pPrinter = AfxGetApp()->GetPrinter();
    info.m_bPreview = TRUE;
    // The mode is tested first, so a second preview command does not run the view's preparation
    // again.
    if (pFrame && !pFrame->IsInPreviewMode() && OnPreparePrinting(&info))
        CPreviewView::Show(pFrame, this, info);
}
