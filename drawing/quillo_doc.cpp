#include "drawing/quillo_doc.h"

#include <QFile>
#include <QFileInfo>

#include <utility>
#include <vector>

#include "drawing/drawing_file.h"
#include "platform/framework/archive.h"
#include "platform/framework/message_box.h"
#include "platform/framework/standard_ids.h"

IMPLEMENT_DYNCREATE(CQuilloDoc, CDocument)

namespace {

// The framework's "Failed to open document." and a line with the file and
// the reason.
void ReportOpenFailure(LPCTSTR lpszPathName, const std::string& reason) {
    CString text;
    text.LoadString(AFX_IDP_FAILED_TO_OPEN_DOC);
    const std::string message = text.str() + "\n" + lpszPathName + ": " + reason;
    AfxMessageBox(message.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

// The file's bytes when it begins with the magic; nothing for any other
// file, and for what is no plain file (a pipe or a device would block).
bool ReadDrawingBytes(LPCTSTR lpszPathName, QByteArray* bytes, std::string* reason) {
    const QString path = QString::fromUtf8(lpszPathName);
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = file.peek(sizeof kDrawingFileMagic);
    if (!HasDrawingMagic({reinterpret_cast<const uint8_t*>(start.constData()),
                          static_cast<size_t>(start.size())}))
        return false;
    *bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        *reason = file.errorString().toStdString();
    return true;
}

} // namespace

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
    QByteArray data;
    std::string reason;
    if (!ReadDrawingBytes(lpszPathName, &data, &reason))
        return CDocument::OnOpenDocument(lpszPathName);
    DrawingFile drawing;
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(data.constData()),
                                         static_cast<size_t>(data.size()));
    if (!reason.empty() || !DecodeDrawingFile(bytes, &drawing, &reason)) {
        ReportOpenFailure(lpszPathName, reason);
        return FALSE;
    }
    Adopt(BuildDrawing(drawing));
    SetModifiedFlag(FALSE);
    UpdateAllViews(nullptr);
    return TRUE;
}

BOOL CQuilloDoc::OnSaveDocument(LPCTSTR lpszPathName) {
    if (m_store != 0 && IsTxnOpen()) {
        AfxMessageBox(_T("The drawing has a transaction open.\n"
                         "Commit or cancel it before saving."),
                      MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!CDocument::OnSaveDocument(lpszPathName))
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
