// The document's transaction commands and their menu state.
#include "drawing/doc_command_ids.h"
#include "drawing/quillo_doc.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/cstring.h"
#include "platform/framework/standard_ids.h"

// Commit and Cancel share one update handler, because both depend only on a transaction being
// open.
BEGIN_MESSAGE_MAP(CQuilloDoc, CDocument)
    ON_COMMAND(ID_EDIT_UNDO, &CQuilloDoc::OnEditUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, &CQuilloDoc::OnUpdateEditUndo)
    ON_COMMAND(ID_EDIT_REDO, &CQuilloDoc::OnEditRedo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, &CQuilloDoc::OnUpdateEditRedo)
    ON_COMMAND(ID_TXN_OPEN_LONG, &CQuilloDoc::OnOpenLongTransaction)
    ON_UPDATE_COMMAND_UI(ID_TXN_OPEN_LONG, &CQuilloDoc::OnUpdateOpenLongTransaction)
    ON_COMMAND(ID_TXN_COMMIT, &CQuilloDoc::OnCommitTransaction)
    ON_UPDATE_COMMAND_UI(ID_TXN_COMMIT, &CQuilloDoc::OnUpdateCommitCancel)
    ON_COMMAND(ID_TXN_CANCEL, &CQuilloDoc::OnCancelTransaction)
    ON_UPDATE_COMMAND_UI(ID_TXN_CANCEL, &CQuilloDoc::OnUpdateCommitCancel)
END_MESSAGE_MAP()

namespace {

// Undo and Redo share one rule: available with a step to act on and no
// transaction open, and then named after the step's transaction.
void UpdateHistoryItem(CCmdUI* pCmdUI, bool available, int32_t number, LPCTSTR format,
                       LPCTSTR unavailable) {
    CString text;
    if (available)
        text.Format(format, number);
    else
        text = unavailable;
    // The number is used only when the item is available, so callers may pass 0 otherwise. Number
    // 12 gives "Undo Txn 12", with the shortcut after the tab.
    pCmdUI->Enable(available);
    pCmdUI->SetText(text);
}

} // namespace

void CQuilloDoc::UpdateAllViewsIf(TxnResult result) {
    // A refused call leaves the views alone. The null sender means that no view is left out of the
    // update.
    if (TxnSucceeded(result))
        UpdateAllViews(nullptr, 0, nullptr);
}

void CQuilloDoc::OnEditUndo() {
    if (m_session)
        UpdateAllViewsIf(m_session->Undo());
}

void CQuilloDoc::OnEditRedo() {
    if (m_session)
        UpdateAllViewsIf(m_session->Redo());
}

int CQuilloDoc::WalkHistory(int steps) {
    int taken = 0;
    // The sign picks the direction and taken counts toward steps, so 0 never enters the loop. With
    // steps at -3 and only two steps to undo, taken goes to -1 and -2, the third Undo fails and -2
    // is returned.
    while (m_session && taken != steps &&
           TxnSucceeded(steps < 0 ? m_session->Undo() : m_session->Redo()))
        taken += steps < 0 ? -1 : 1;
    // The views are updated once for the whole walk, and not at all if the first step was refused.
    if (taken != 0)
        UpdateAllViews(nullptr, 0, nullptr);
    return taken;
}

void CQuilloDoc::OnOpenLongTransaction() {
    if (m_session)
        UpdateAllViewsIf(m_session->Begin());
}

void CQuilloDoc::OnCommitTransaction() {
    // The handler checks only that a session exists; whether the commit was possible shows in its
    // result.
    if (m_session)
        UpdateAllViewsIf(m_session->Commit());
}

void CQuilloDoc::OnCancelTransaction() {
    if (m_session)
        UpdateAllViewsIf(m_session->Cancel());
}

void CQuilloDoc::OnUpdateEditUndo(CCmdUI* pCmdUI) {
    // Both arguments are evaluated before the call, so each needs its own test for a null session.
    UpdateHistoryItem(pCmdUI, m_session && m_session->CanUndo(),
                      m_session ? m_session->UndoNumber() : 0, _T("Undo Txn %d\tCtrl+Z"),
                      _T("Can't Undo"));
}

void CQuilloDoc::OnUpdateEditRedo(CCmdUI* pCmdUI) {
    UpdateHistoryItem(pCmdUI, m_session && m_session->CanRedo(),
                      m_session ? m_session->RedoNumber() : 0, _T("Redo Txn %d\tCtrl+Y"),
                      _T("Can't Redo"));
}

void CQuilloDoc::OnUpdateOpenLongTransaction(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_session && !IsTxnOpen());
}

// A document without a drawing has nothing to commit or cancel.
void CQuilloDoc::OnUpdateCommitCancel(CCmdUI* pCmdUI) {
    pCmdUI->Enable(IsTxnOpen());
}
