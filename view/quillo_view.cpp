/*
 * Handles the view's commands and keeps its history rows in step with the document's session. The
 * rows are made on demand, together with a listener on the document that captures this view, so
 * both have to be released together. The insertion commands and their menu state share m_kind, and
 * updating one of those items also rewrites the status text.
 */
#include "view/quillo_view.h"

#include "drawing/quillo_doc.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/cstring.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/standard_ids.h"
#include "view/history_model.h"
#include "view/view_command_ids.h"

IMPLEMENT_DYNCREATE(CQuilloView, CView)

BEGIN_MESSAGE_MAP(CQuilloView, CView)
    ON_COMMAND(ID_VIEW_DRAW_OBJECTS, &CQuilloView::OnDrawObjects)
    ON_UPDATE_COMMAND_UI(ID_VIEW_DRAW_OBJECTS, &CQuilloView::OnUpdateDrawObjects)
    ON_COMMAND_RANGE(ID_INSERT_LINE, ID_INSERT_ELLIPSE, &CQuilloView::OnInsertKind)
    ON_UPDATE_COMMAND_UI_RANGE(ID_INSERT_LINE, ID_INSERT_ELLIPSE, &CQuilloView::OnUpdateInsertKind)
    ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
    ON_COMMAND(ID_STRESS_MANY_TXNS, &CQuilloView::OnStressManyTransactions)
    ON_COMMAND(ID_STRESS_ONE_TXN, &CQuilloView::OnStressOneTransaction)
END_MESSAGE_MAP()

CQuilloView::~CQuilloView() {
    // ReleaseHistory reaches through the document when rows exist, so it is skipped for a view
    // that has none.
    if (GetDocument())
        ReleaseHistory();
}

CQuilloDoc* CQuilloView::GetDocument() const {
    return static_cast<CQuilloDoc*>(CView::GetDocument());
}

void CQuilloView::ReleaseHistory() {
    // The listener uses m_history unchecked, so it comes off before the rows are destroyed.
    if (m_history)
        GetDocument()->SetHistoryListener({});
    m_history.reset();
}

HistoryModel* CQuilloView::History() {
    CQuilloDoc* pDoc = GetDocument();
    const DrawingSession* session = pDoc->Session();
    if (!session)
        return nullptr;
    const QString base = pDoc->HistoryBase().ToQString();
    // Rows of another session or store are refilled in the same model object, so pointers handed
    // out earlier stay valid.
    if (m_history && !m_history->Shows(*session))
        m_history->Show(*session, base);
    if (!m_history) {
        m_history = std::make_unique<HistoryModel>(*session, base);
        // Registered once per model. When the listener calls History, m_history is already set, so
        // that call only relists.
        pDoc->SetHistoryListener([this](DrawingSession::Step step) {
            // A step of a session the rows are not yet of lists them afresh.
            if (m_history->Shows(*GetDocument()->Session()))
                m_history->Follow(step);
            else
                History();
        });
    }
    return m_history.get();
}

BOOL CQuilloView::OnPreparePrinting(CPrintInfo* pInfo) {
    return DoPreparePrinting(pInfo);
}

void CQuilloView::OnDrawObjects() {
    m_drawObjects = !m_drawObjects;
    Invalidate(TRUE);
}

void CQuilloView::OnUpdateDrawObjects(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(m_drawObjects);
}

void CQuilloView::OnInsertKind(UINT nID) {
    // Relies on the insertion ids being consecutive: ID_INSERT_CIRCLE gives 32776 - 32773 = 3.
    m_kind = int32_t(nID - ID_INSERT_LINE);
}

void CQuilloView::OnUpdateInsertKind(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(pCmdUI->m_nID == UINT(m_kind) + ID_INSERT_LINE);
    ShowStatusText();
}

void CQuilloView::ShowStatusText() {
    const DrawingSession* session = GetDocument()->Session();
    const DrawingRoot* root = session ? session->Root() : nullptr;
    const StoreId store = session ? session->Store() : 0;
    CString text;
    // Without a root both counts read 0; the casts pass them as the int that %d expects.
    text.Format(_T("%d points, %d shapes : %d bytes free in %d chunks"),
                root ? int(root->points.size()) : 0, root ? int(root->shapes.size()) : 0,
                TxnFreeBytes(store), TxnFreeChunks(store));
    GetParentFrame()->SetMessageText(text);
}
