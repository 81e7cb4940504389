#include "drawing/quillo_doc.h"

#include <QFile>

#include <utility>
#include <vector>

#include "drawing/drawing_file.h"
#include "drawing/drawing_file_reader.h"
#include "platform/framework/archive.h"
#include "platform/framework/document_file.h"
#include "platform/framework/message_box.h"
#include "platform/framework/standard_ids.h"

IMPLEMENT_DYNCREATE(CQuilloDoc, CDocument)

CQuilloDoc::CQuilloDoc()
    : m_recovery(
          [this]() -> std::optional<DrawingFile> {
              if (!m_journal || IsTxnOpen())
                  return std::nullopt;
              return m_journal->Snapshot();
          },
          [this] { return GetTitle().ToQString(); }) {}

CQuilloDoc::~CQuilloDoc() {
    m_recovery.Remove();
    m_journal.reset();
    TxnClearStore(m_store);
}

void CQuilloDoc::Adopt(BuiltDrawing built) {
    m_recovery.Remove();
    m_journal.reset();
    if (m_store != 0)
        TxnDestroyStore(m_store);
    m_store = built.store;
    m_root = built.root;
    m_journal = std::move(built.journal);
    if (m_journal)
        m_journal->SetStepListener([this] { OnDrawingChanged(); });
}

void CQuilloDoc::OnDrawingChanged() {
    SetModifiedFlag(TRUE);
    m_recovery.Changed();
}

BOOL CQuilloDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument())
        return FALSE;
    // Undo must never remove the root, so its creation leaves the history.
    Adopt(BuildDrawing(DrawingFile{}));
    return TRUE;
}

BOOL CQuilloDoc::OnOpenDocument(LPCTSTR lpszPathName) {
    // A file that cannot be opened, and an empty one, go the framework's
    // way: it says why, or loads nothing.
    QFile file;
    CString reason;
    if (!AfxOpenDocumentFile(file, lpszPathName, reason))
        return CDocument::OnOpenDocument(lpszPathName);
    const DrawingFileRead read = ReadDrawingFile(file.handle());
    if (read.outcome == DrawingFileRead::Outcome::Empty)
        return CDocument::OnOpenDocument(lpszPathName);
    if (read.outcome == DrawingFileRead::Outcome::Refused) {
        AfxMessageBoxForFile(AFX_IDP_FAILED_TO_OPEN_DOC, lpszPathName, read.reason.c_str());
        return FALSE;
    }
    Adopt(BuildDrawing(read.drawing));
    SetModifiedFlag(FALSE);
    UpdateAllViews(nullptr);
    return TRUE;
}

BOOL CQuilloDoc::CanSaveDocument() {
    if (m_store == 0 || !IsTxnOpen())
        return TRUE;
    AfxMessageBox(_T("The drawing has a transaction open.\n"
                     "Commit or cancel it before saving."),
                  MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

BOOL CQuilloDoc::OnSaveDocument(LPCTSTR lpszPathName) {
    if (!CanSaveDocument() || !CDocument::OnSaveDocument(lpszPathName))
        return FALSE;
    m_recovery.Remove();
    return TRUE;
}

void CQuilloDoc::OnCloseDocument() {
    m_recovery.Remove();
    CDocument::OnCloseDocument();
}

void CQuilloDoc::Serialize(CArchive& ar) {
    if (!ar.IsStoring() || !m_journal)
        return;
    const std::vector<uint8_t> bytes = EncodeDrawingFile(m_journal->Snapshot());
    ar.Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

void CQuilloDoc::Recover(const DrawingFile& drawing, LPCTSTR lpszTitle) {
    Adopt(BuildDrawing(drawing));
    SetTitle(lpszTitle);
    UpdateAllViews(nullptr);
    OnDrawingChanged();
}
