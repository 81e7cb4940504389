#include "drawing/quillo_doc.h"

#include <utility>
#include <vector>

#include "drawing/drawing_file.h"
#include "platform/framework/archive.h"
#include "platform/framework/message_box.h"

IMPLEMENT_DYNCREATE(CQuilloDoc, CDocument)

namespace {

// The rest of the archive after what was read of it already.
std::vector<uint8_t> ReadRest(CArchive& ar, std::vector<uint8_t> bytes) {
    uint8_t chunk[1 << 16];
    while (const UINT n = ar.Read(chunk, sizeof chunk))
        bytes.insert(bytes.end(), chunk, chunk + n);
    return bytes;
}

} // namespace

CQuilloDoc::CQuilloDoc()
    : m_recovery(
          [this]() -> std::optional<DrawingFile> {
              if (!m_session || !m_session->Root() || IsTxnOpen())
                  return std::nullopt;
              return m_session->Snapshot();
          },
          [this] { return GetTitle().ToQString(); }) {}

CQuilloDoc::~CQuilloDoc() {
    m_recovery.Remove();
    if (m_session)
        m_session->Close();
}

void CQuilloDoc::Adopt(const DrawingFile& file) {
    auto session = std::make_unique<DrawingSession>(file);
    m_recovery.Remove();
    m_session = std::move(session);
    m_session->SetStepListener([this](DrawingSession::Step step) {
        using Step = DrawingSession::Step;
        if (step == Step::Committed || step == Step::Undone || step == Step::Redone)
            OnDrawingChanged();
    });
}

void CQuilloDoc::OnDrawingChanged() {
    SetModifiedFlag(TRUE);
    m_recovery.Changed();
}

BOOL CQuilloDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument())
        return FALSE;
    Adopt(DrawingFile{});
    return TRUE;
}

BOOL CQuilloDoc::OnSaveDocument(LPCTSTR lpszPathName) {
    if (IsTxnOpen()) {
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
    if (ar.IsStoring()) {
        if (!m_session || !m_session->Root())
            return;
        const std::vector<uint8_t> bytes = EncodeDrawingFile(m_session->Snapshot());
        ar.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        return;
    }
    std::vector<uint8_t> bytes(sizeof kDrawingFileMagic);
    bytes.resize(ar.Read(bytes.data(), static_cast<UINT>(bytes.size())));
    if (ar.IsFailed() || !HasDrawingMagic(bytes))
        return;
    bytes = ReadRest(ar, std::move(bytes));
    if (ar.IsFailed())
        return;
    DrawingFile drawing;
    std::string why;
    if (!DecodeDrawingFile(bytes, &drawing, &why)) {
        ar.Refuse(why.c_str());
        return;
    }
    Adopt(drawing);
    UpdateAllViews(nullptr);
}

void CQuilloDoc::Recover(const DrawingFile& drawing, LPCTSTR lpszTitle) {
    Adopt(drawing);
    SetTitle(lpszTitle);
    UpdateAllViews(nullptr);
    OnDrawingChanged();
}
