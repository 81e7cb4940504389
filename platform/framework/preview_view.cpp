#include "platform/framework/preview_view.h"

#include "platform/framework/cmd_ui.h"
#include "platform/framework/control_bar.h"
#include "platform/framework/dc.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/resources.h"
#include "platform/framework/view.h"

#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>

#include <algorithm>
#include <cmath>
#include <string>

IMPLEMENT_DYNAMIC(CPreviewView, CWnd)

BEGIN_MESSAGE_MAP(CPreviewView, CWnd)
ON_COMMAND(AFX_ID_PREVIEW_CLOSE, &CPreviewView::OnPreviewClose)
ON_COMMAND(AFX_ID_PREVIEW_PRINT, &CPreviewView::OnPreviewPrint)
ON_COMMAND(ID_FILE_PRINT, &CPreviewView::OnPreviewPrint)
ON_COMMAND(AFX_ID_PREVIEW_NEXT, &CPreviewView::OnNextPage)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NEXT, &CPreviewView::OnUpdateNextPage)
ON_COMMAND(AFX_ID_PREVIEW_PREV, &CPreviewView::OnPrevPage)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_PREV, &CPreviewView::OnUpdatePrevPage)
ON_COMMAND(AFX_ID_PREVIEW_NUMPAGE, &CPreviewView::OnNumPageChange)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NUMPAGE, &CPreviewView::OnUpdateNumPageChange)
ON_COMMAND(AFX_ID_PREVIEW_ZOOMIN, &CPreviewView::OnZoomIn)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMIN, &CPreviewView::OnUpdateZoomIn)
ON_COMMAND(AFX_ID_PREVIEW_ZOOMOUT, &CPreviewView::OnZoomOut)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMOUT, &CPreviewView::OnUpdateZoomOut)
END_MESSAGE_MAP()

namespace {

constexpr int kGap = 8;    // round the pages and between them, in pixels
constexpr int kShadow = 3; // the pages' shadow, right and below
const QColor kGround(128, 128, 128);

// The preview whose window area is, or null once the preview has gone and
// the window waits for its deletion.
CPreviewView* OwnerOf(QScrollArea* area) {
    CWnd* pWnd = CWnd::FromHandle(area);
    return pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CPreviewView)) ? static_cast<CPreviewView*>(pWnd)
                                                               : nullptr;
}

// What the pages lie on; as large as the pages at their scale, at least as
// large as the window.
class PreviewCanvas : public QWidget {
public:
    explicit PreviewCanvas(QScrollArea* area) : m_area(area) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        if (CPreviewView* pPreview = OwnerOf(m_area)) {
            QPainter painter(this);
            pPreview->PaintPages(painter, event->rect());
        }
    }

private:
    QScrollArea* m_area;
};

// The preview's window: over the frame's client area, which it follows,
// scrolling the canvas when the pages are larger than itself.
class PreviewArea : public QScrollArea {
public:
    PreviewArea(QWidget* parent, QWidget* client) : QScrollArea(parent), m_client(client) {
        setFrameStyle(QFrame::NoFrame);
        setFocusPolicy(Qt::StrongFocus);
        setWidget(new PreviewCanvas(this));
        client->installEventFilter(this);
        setGeometry(client->geometry());
    }

protected:
    // Esc is the preview's own while it has the focus, ahead of the frame's
    // accelerators (where Esc may be some command of the program's).
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
        return QScrollArea::event(event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        const UINT nID = event->key() == Qt::Key_Escape     ? AFX_ID_PREVIEW_CLOSE
                         : event->key() == Qt::Key_PageDown ? AFX_ID_PREVIEW_NEXT
                         : event->key() == Qt::Key_PageUp   ? AFX_ID_PREVIEW_PREV
                                                            : 0;
        CPreviewView* pPreview = OwnerOf(this);
        if (nID && pPreview)
            pPreview->SendMessage(WM_COMMAND, nID);
        else
            QScrollArea::keyPressEvent(event);
    }

    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        if (CPreviewView* pPreview = OwnerOf(this))
            pPreview->Layout();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_client &&
            (event->type() == QEvent::Resize || event->type() == QEvent::Move))
            setGeometry(m_client->geometry());
        return QScrollArea::eventFilter(watched, event);
    }

private:
    QWidget* m_client;
};

// A device context for the begin- and end-printing steps, which draw nothing.
template <class Step> void WithScratchDc(Step step) {
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    CDC dc(painter, TRUE);
    step(&dc);
}

} // namespace

CPreviewView::CPreviewView(CFrameWnd* pFrame, CView* pPrintView, const CPrintInfo& info)
    : m_pFrame(pFrame), m_viewWidget(pPrintView->m_hWnd), m_info(info),
      m_nCurPage(info.GetMinPage()) {
    m_info.m_bPreview = TRUE;
}

BOOL CPreviewView::Show(CFrameWnd* pFrame, CView* pPrintView, const CPrintInfo& info) {
    if (!pFrame || !pFrame->GetMainWindow() || pFrame->IsInPreviewMode() || !info.m_pPrinter)
        return FALSE;
    auto* pPreview = new CPreviewView(pFrame, pPrintView, info);
    if (!pPreview->Create()) {
        delete pPreview;
        return FALSE;
    }
    return TRUE;
}

BOOL CPreviewView::Create() {
    QMainWindow* pMain = m_pFrame->GetMainWindow();
    QWidget* client = pMain->centralWidget();
    if (!client)
        return FALSE;
    // The frame's bars make room for the preview's own; the status bar stays.
    for (CControlBar* pBar : m_pFrame->m_listControlBars) {
        if (pBar->IsWindowVisible() && pBar->GetDlgCtrlID() != AFX_IDW_STATUS_BAR) {
            m_hiddenBars.emplace_back(pBar->m_hWnd);
            pBar->m_hWnd->hide();
        }
    }
    Attach(new PreviewArea(pMain, client), 0);
    m_bar.Create(m_pFrame);
    m_pFrame->m_pPreviewView = this;
    WithScratchDc([this](CDC* pDC) { PrintView()->OnBeginPrinting(pDC, &m_info); });
    m_hWnd->show();
    m_hWnd->raise();
    m_hWnd->setFocus();
    Layout();
    ShowPageDescription();
    return TRUE;
}

CView* CPreviewView::PrintView() const {
    CWnd* pWnd = m_viewWidget ? CWnd::FromHandle(m_viewWidget) : nullptr;
    return pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CView)) ? static_cast<CView*>(pWnd) : nullptr;
}

void CPreviewView::Close() {
    if (CView* pView = PrintView())
        WithScratchDc([this, pView](CDC* pDC) { pView->OnEndPrinting(pDC, &m_info); });
    for (const QPointer<QWidget>& bar : m_hiddenBars) {
        if (bar)
            bar->show();
    }
    m_pFrame->SetMessageText(AFX_IDS_IDLEMESSAGE);
    CView* pView = PrintView();
    DestroyWindow();
    if (pView)
        pView->SetFocus();
}

void CPreviewView::OnDestroy() {
    if (m_pFrame->m_pPreviewView == this)
        m_pFrame->m_pPreviewView = nullptr;
}

void CPreviewView::PostNcDestroy() {
    delete this;
}

// Fitted, the pages fill the window's height or width; nearer, the page
// has at least the size it has on paper, as the screen's resolution says.
void CPreviewView::Layout() {
    auto* area = static_cast<QScrollArea*>(m_hWnd);
    QPrinter* pPrinter = m_info.m_pPrinter;
    const QSizeF paper = pPrinter->pageLayout().fullRectPixels(pPrinter->resolution()).size();
    const QSize room = area->maximumViewportSize();
    const int n = int(PagesShown());
    const double fit =
        std::max(std::min((room.width() - (n + 1) * kGap - kShadow) / (n * paper.width()),
                          (room.height() - 2 * kGap - kShadow) / paper.height()),
                 1e-3);
    const double nearest = std::max(area->logicalDpiX() / double(pPrinter->resolution()), 2 * fit);
    m_scale = m_zoom == kFit ? fit : m_zoom == kMiddle ? (fit + nearest) / 2 : nearest;
    const QSize page(int(std::lround(paper.width() * m_scale)),
                     int(std::lround(paper.height() * m_scale)));
    const QSize pages(n * page.width() + (n - 1) * kGap, page.height());
    const QSize canvas = (pages + QSize(2 * kGap + kShadow, 2 * kGap + kShadow)).expandedTo(room);
    area->widget()->resize(canvas);
    const QPoint origin((canvas.width() - pages.width()) / 2,
                        (canvas.height() - pages.height()) / 2);
    m_pageRects.clear();
    for (int k = 0; k < n; ++k)
        m_pageRects.emplace_back(origin + QPoint(k * (page.width() + kGap), 0), page);
    area->widget()->update();
}

QWidget* CPreviewView::GetCanvas() const {
    return static_cast<QScrollArea*>(m_hWnd)->widget();
}

QRect CPreviewView::GetPageRect(size_t nSlot) const {
    return nSlot < m_pageRects.size() ? m_pageRects[nSlot] : QRect();
}

void CPreviewView::PaintPages(QPainter& painter, const QRect& exposed) {
    painter.fillRect(exposed, kGround);
    for (size_t k = 0; k < m_pageRects.size(); ++k) {
        const UINT nPage = m_nCurPage + UINT(k);
        const QRect& page = m_pageRects[k];
        if (!PageExists(nPage))
            break;
        if (!exposed.intersects(page.adjusted(0, 0, kShadow, kShadow)))
            continue;
        painter.fillRect(page.translated(kShadow, kShadow), Qt::black);
        painter.drawImage(page.topLeft(), RenderPage(nPage, page.size()));
    }
}

// The page as the printer prints it: the view draws into the printable
// area, in printer pixels, which the painter's scale brings to the screen.
QImage CPreviewView::RenderPage(UINT nPage, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    CView* pView = PrintView();
    if (!pView)
        return image;
    QPrinter* pPrinter = m_info.m_pPrinter;
    const QRect paper = pPrinter->pageLayout().fullRectPixels(pPrinter->resolution());
    const QRect printable = pPrinter->pageLayout().paintRectPixels(pPrinter->resolution());
    const double sx = double(size.width()) / paper.width();
    const double sy = double(size.height()) / paper.height();
    QPainter painter(&image);
    painter.translate((printable.left() - paper.left()) * sx, (printable.top() - paper.top()) * sy);
    painter.scale(sx, sy);
    CDC dc(painter, TRUE);
    CPrintInfo info = m_info;
    info.m_nCurPage = nPage;
    info.m_bContinuePrinting = TRUE;
    info.m_rectDraw = CRect(0, 0, printable.width(), printable.height());
    pView->OnPrepareDC(&dc, &info);
    if (info.m_bContinuePrinting)
        pView->OnPrint(&dc, &info);
    return image;
}

// A page count the view gave settles it; without one, the page is there
// when the view's OnPrepareDC would go on printing it, as printing asks.
BOOL CPreviewView::PageExists(UINT nPage) {
    if (nPage < m_info.GetMinPage())
        return FALSE;
    if (m_info.GetMaxPage() != 0xFFFF)
        return nPage <= m_info.GetMaxPage();
    if (auto known = m_pageExists.find(nPage); known != m_pageExists.end())
        return known->second;
    CView* pView = PrintView();
    if (!pView)
        return FALSE;
    CPrintInfo info = m_info;
    info.m_nCurPage = nPage;
    info.m_bContinuePrinting = TRUE;
    WithScratchDc([&](CDC* pDC) { pView->OnPrepareDC(pDC, &info); });
    return m_pageExists[nPage] = info.m_bContinuePrinting;
}

void CPreviewView::ShowPage(UINT nPage) {
    m_nCurPage = nPage;
    GetCanvas()->update();
    ShowPageDescription();
}

// "Page 1", or "Pages 1-2" with two shown.
void CPreviewView::ShowPageDescription() {
    const std::string formats = AfxFindString(AFX_IDS_PREVIEWPAGEDESC);
    const size_t newline = formats.find('\n');
    CString text;
    if (PagesShown() == 2 && PageExists(m_nCurPage + 1))
        text.Format(formats.substr(newline + 1).c_str(), m_nCurPage, m_nCurPage + 1);
    else
        text.Format(formats.substr(0, newline).c_str(), m_nCurPage);
    m_pFrame->SetMessageText(text);
}

void CPreviewView::OnPreviewClose() {
    Close();
}

// The view prints as its Print command does, with the print dialog, once
// the preview has gone.
void CPreviewView::OnPreviewPrint() {
    CView* pView = PrintView();
    Close();
    if (pView)
        pView->SendMessage(WM_COMMAND, ID_FILE_PRINT);
}

void CPreviewView::OnNextPage() {
    ShowPage(m_nCurPage + 1);
}

void CPreviewView::OnUpdateNextPage(CCmdUI* pCmdUI) {
    pCmdUI->Enable(PageExists(m_nCurPage + PagesShown()));
}

void CPreviewView::OnPrevPage() {
    ShowPage(m_nCurPage - 1);
}

void CPreviewView::OnUpdatePrevPage(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_nCurPage > m_info.GetMinPage());
}

void CPreviewView::OnNumPageChange() {
    m_nPages = 3 - m_nPages;
    Layout();
    ShowPageDescription();
}

// Two pages side by side only when fitted to the window.
void CPreviewView::OnUpdateNumPageChange(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_zoom == kFit);
    pCmdUI->SetText(CFrameWnd::GetMessageString(m_nPages == 1 ? AFX_IDS_TWOPAGE : AFX_IDS_ONEPAGE));
}

void CPreviewView::OnZoomIn() {
    m_zoom = m_zoom == kFit ? kMiddle : kNear;
    Layout();
    ShowPageDescription();
}

void CPreviewView::OnUpdateZoomIn(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_zoom != kNear);
}

void CPreviewView::OnZoomOut() {
    m_zoom = m_zoom == kNear ? kMiddle : kFit;
    Layout();
    ShowPageDescription();
}

void CPreviewView::OnUpdateZoomOut(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_zoom != kFit);
}
