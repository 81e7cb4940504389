// The document: one drawing session per document (its store, drawing and
// history), saved with its Undo history in the drawing file's format
// (drawing/drawing_file.h) and kept safe from a crash by a recovery copy
// while it is modified.
#pragma once

#include <functional>
#include <memory>

#include "drawing/drawing_file.h"
#include "drawing/drawing_session.h"
#include "drawing/recovery_copy.h"
#include "platform/framework/document.h"
#include "platform/framework/message_map.h"

class CQuilloDoc : public CDocument {
    DECLARE_DYNCREATE(CQuilloDoc)

public:
    CQuilloDoc();
    // Gives the store's memory back, keeping the empty store; a store with
    // a transaction open stays as it is (DrawingSession::Close).
    ~CQuilloDoc() override;

    // A new empty drawing in a new store. Its writes need the caller's fault
    // guard, as every store write does.
    BOOL OnNewDocument() override;
    // Refused while a transaction is open, before any name is asked for:
    // a file never holds half a step. Says so and answers FALSE.
    BOOL CanSaveDocument() override;
    // Refused, writing nothing, as CanSaveDocument. Otherwise the
    // framework's atomic save; a saved document has no recovery copy.
    BOOL OnSaveDocument(LPCTSTR lpszPathName) override;
    // A document closed (saved or not) leaves no recovery copy.
    void OnCloseDocument() override;
    // Storing: the drawing with its history (DrawingSession::Snapshot),
    // nothing for a document without a drawing. Loading, from the file the
    // framework's open made the archive on, guarded as OnNewDocument: a
    // drawing file that passes every check (ReadDrawingFile) replaces the
    // drawing and history in a new session and every view repaints; an
    // empty file loads nothing and leaves the drawing as it was. Any other file is refused through the archive,
    // with the reason that the open shows under "Failed to open document."
    // and the file's name, and nothing changes.
    void Serialize(CArchive& ar) override;

    // Takes a drawing left by an ended process as this document's, modified,
    // under the title it had, belonging to the file it had (Save offers it
    // there). Writes the document's recovery copy at once: true once it is
    // on disk, so that the ended process's copy may go. Guarded.
    bool Recover(const DrawingFile& drawing, LPCTSTR lpszTitle, LPCTSTR lpszFile);

    // The drawing, or null for a document without one, whose content came
    // from Open: it shows nothing, takes no gestures and its transaction
    // commands stay disabled.
    DrawingSession* Session() { return m_session.get(); }
    const DrawingSession* Session() const { return m_session.get(); }

    // Told of each step the drawing's session takes, once the document has
    // followed it (one listener; a new one replaces the old, an empty one
    // removes it). It stays when Open or Recover bring a new session.
    void SetHistoryListener(std::function<void(DrawingSession::Step)> listener);
    // Where the drawing's history begins: "New drawing", "Opened NAME" for
    // a drawing read from a file, "Recovered TITLE".
    const CString& HistoryBase() const { return m_historyBase; }
    // Steps through the history as that many Undo (steps < 0) or Redo
    // commands do, stopping at the first the session refuses, then
    // repaints every view once when any step was taken. Returns the steps
    // taken.
    int WalkHistory(int steps);

protected:
    // Transaction commands: each takes its step through the session and
    // repaints every view when the engine accepted it; a refusal changes
    // nothing and says nothing.
    afx_msg void OnEditUndo();
    afx_msg void OnEditRedo();
    afx_msg void OnOpenLongTransaction();
    afx_msg void OnCommitTransaction();
    afx_msg void OnCancelTransaction();
    // Undo and Redo name the transaction they would act on, and only while
    // none is open; Open Long only while none is; Commit and Cancel only
    // while one is.
    afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditRedo(CCmdUI* pCmdUI);
    afx_msg void OnUpdateOpenLongTransaction(CCmdUI* pCmdUI);
    afx_msg void OnUpdateCommitCancel(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    bool IsTxnOpen() const { return m_session && m_session->InTransaction(); }
    void UpdateAllViewsIf(TxnResult result);
    // Guarded. Replaces the drawing with the file's in a new session; the
    // old session's store goes with it unless a transaction is open on it.
    void Adopt(const DrawingFile& file, CString base);
    // A commit, undo or redo: the document is modified and its copy due.
    void OnDrawingChanged();

    std::unique_ptr<DrawingSession> m_session;
    std::function<void(DrawingSession::Step)> m_historyListener;
    CString m_historyBase;
    RecoveryCopy m_recovery;
};
