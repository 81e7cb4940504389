/*
 * Ties a document to its drawing session, its saved file and its recovery copy. New, loaded and
 * recovered drawings all come in through Adopt, which installs a fresh session and listens to its
 * steps. Commits, undos and redos then mark the document modified and schedule a copy, which a
 * successful save, a close or the next Adopt removes.
 */
#include "drawing/quillo_doc.h"

#include <QFile>
#include <QFileInfo>

#include <cassert>
#include <utility>
#include <vector>

#include "drawing/drawing_file.h"
#include "drawing/drawing_file_reader.h"
#include "platform/framework/archive.h"
#include "platform/framework/message_box.h"

IMPLEMENT_DYNCREATE(CQuilloDoc, CDocument)

CQuilloDoc::CQuilloDoc()
    : m_recovery(
          [this]() -> std::optional<DrawingFile> {
              if (!m_session || !m_session->Root() || IsTxnOpen())
                  return std::nullopt;
              return m_session->Snapshot();
          },
          [this] {
              // Without a path of its own, the document gives the origin path, which Recover sets.
              const CString& file = GetPathName().IsEmpty() ? GetOriginPathName() : GetPathName();
              return RecoveryCopy::About{GetTitle().ToQString(),
                                         QByteArray::fromStdString(file.str())};
          }) {}

CQuilloDoc::~CQuilloDoc() {
    m_recovery.Remove();
    if (m_session)
        m_session->Close();
}

void CQuilloDoc::Adopt(const DrawingFile& file, CString base) {
    // Built before anything is given up: if this throws, the old session and its recovery copy are
    // still in place.
    auto session = std::make_unique<DrawingSession>(file);
    m_recovery.Remove();
    m_session = std::move(session);
    m_historyBase = std::move(base);
    // Each new session needs this hook again. It looks up m_historyListener at every step, so a
    // listener set before or after Adopt is heard.
    m_session->SetStepListener([this](DrawingSession::Step step) {
        using Step = DrawingSession::Step;
        if (step == Step::Committed || step == Step::Undone || step == Step::Redone)
            OnDrawingChanged();
        if (m_historyListener)
            m_historyListener(step);
    });
}

void CQuilloDoc::SetHistoryListener(std::function<void(DrawingSession::Step)> listener) {
    m_historyListener = std::move(listener);
}

void CQuilloDoc::OnDrawingChanged() {
    SetModifiedFlag(TRUE);
    // A timer already running is left alone, so quick edits share one copy and cannot keep putting
    // it off.
    m_recovery.Changed();
}

BOOL CQuilloDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument())
        return FALSE;
    Adopt(DrawingFile{}, _T("New drawing"));
    return TRUE;
}

BOOL CQuilloDoc::CanSaveDocument() {
    if (!IsTxnOpen())
        return TRUE;
    AfxMessageBox(_T("The drawing has a transaction open.\n"
                     "Commit or cancel it before saving."),
                  MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

BOOL CQuilloDoc::OnSaveDocument(LPCTSTR lpszPathName) {
    if (!CanSaveDocument() || !CDocument::OnSaveDocument(lpszPathName))
        return FALSE;
    // Reached only when the base class reports success; a failed save keeps the recovery copy.
    m_recovery.Remove();
    return TRUE;
}

void CQuilloDoc::OnCloseDocument() {
    m_recovery.Remove();
    CDocument::OnCloseDocument();
}

void CQuilloDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        if (!m_session || !m_session->Root())
            return;
        const std::vector<uint8_t> bytes = EncodeDrawingFile(m_session->Snapshot());
        ar.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        return;
    }
    // The framework's open hands a regular file.
    auto* file = qobject_cast<QFile*>(ar.GetFile());
    assert(file);
    const DrawingFileRead read = ReadDrawingFile(file->handle());
    if (read.outcome == DrawingFileRead::Outcome::Empty)
        return;
    if (read.outcome == DrawingFileRead::Outcome::Refused) {
        ar.Refuse(read.reason.c_str());
        return;
    }
    Adopt(read.drawing,
          _T("Opened ") + CString::FromQString(QFileInfo(ar.m_strFileName.ToQString()).fileName()));
    UpdateAllViews(nullptr);
}

bool CQuilloDoc::Recover(const DrawingFile& drawing, LPCTSTR lpszTitle, LPCTSTR lpszFile) {
    Adopt(drawing, CString(_T("Recovered ")) + lpszTitle);
    SetTitle(lpszTitle);
    SetOriginPathName(lpszFile);
    UpdateAllViews(nullptr);
    SetModifiedFlag(TRUE);
    // The title and origin path must be set by now, because the copy records both.
    return m_recovery.WriteNow();
}
