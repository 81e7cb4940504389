/*
 * Carries a document through new, open, save and close, keeping its path, title, modified flag and
 * list of views. Save, Save As and the prompt for unsaved changes all meet in DoSave, which
 * settles the name and hands it to OnSaveDocument. Opening and saving each wrap a Qt file in a
 * CArchive and pass it to Serialize, then judge the result by the archive's state. Both report a
 * failure to the user themselves and return FALSE, and neither records the path: that is left to
 * SetPathName, which DoSave calls after a successful save.
 */
#include "platform/framework/document.h"

#include "platform/framework/app.h"
#include "platform/framework/archive.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/document_file.h"
#include "platform/framework/file_path.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/message_box.h"
#include "platform/framework/position.h"
#include "platform/framework/standard_ids.h"
#include "platform/framework/view.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
ON_COMMAND(ID_FILE_CLOSE, &CDocument::OnFileClose)
ON_COMMAND(ID_FILE_SAVE, &CDocument::OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::CDocument() = default;

// Views can outlive the document, so their back pointers are cleared before it goes.
CDocument::~CDocument() {
    for (CView* pView : m_viewList)
        pView->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

// The document's own command table comes first, so its handlers win over the template's. Without a
// template the command stays unhandled.
BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Contents go before the flag is cleared, so a DeleteContents that marks the document modified
// does not leave a new one dirty. The title is not touched here.
BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.Empty();
    m_strOriginPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName) {
    QFile file;
    CString reason;
    if (!AfxOpenDocumentFile(file, lpszPathName, reason)) {
        AfxMessageBoxForFile(AFX_IDP_FAILED_TO_OPEN_DOC, lpszPathName, reason);
        return FALSE;
    }
    // Read before the flag is forced on below, so that a refused load can put it back: a document
    // with unsaved edits stays modified, a clean one stays clean. Any other failed read leaves the
    // flag TRUE.
    const BOOL wasModified = IsModified();
    DeleteContents();
    SetModifiedFlag(TRUE); // a half-read document is not the file any more
    CArchive ar(&file, CArchive::load);
    ar.m_pDocument = this;
    ar.m_strFileName = lpszPathName;
    Serialize(ar);
    // Must come before the IsFailed test, because Refuse marks the archive failed as well. A
    // refusal with an empty reason falls through to the general message.
    if (!ar.GetRefusal().IsEmpty()) {
        SetModifiedFlag(wasModified); // nothing was read into it
        AfxMessageBoxForFile(AFX_IDP_FAILED_TO_OPEN_DOC, lpszPathName, ar.GetRefusal());
        return FALSE;
    }
    if (ar.IsFailed()) {
        const QString error = file.error() != QFileDevice::NoError
                                  ? file.errorString()
                                  : QStringLiteral("its contents could not be read");
        AfxMessageBoxForFile(AFX_IDP_FAILED_TO_OPEN_DOC, lpszPathName, CString::FromQString(error));
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName) {
    // QSaveFile takes the name as text; a name it would turn into another
    // one is refused rather than saved under that other name.
    if (!AfxQtCanName(lpszPathName)) {
        AfxMessageBoxForFile(AFX_IDP_FAILED_TO_SAVE_DOC, lpszPathName,
                             "the name is not UTF-8 text; choose another with Save As");
        return FALSE;
    }
    // Written beside the target and renamed over it, so a failed save leaves
    // the previous file intact. Unbuffered: a write that fails at commit's
    // flush would not stop the rename, and a full disk would leave the file
    // cut short.
    QSaveFile file(QString::fromUtf8(lpszPathName));
    BOOL saved = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (saved) {
        CArchive ar(&file, CArchive::store);
        ar.m_pDocument = this;
        ar.m_strFileName = lpszPathName;
        Serialize(ar);
        // The commit is what replaces the target, so it is reached only when the archive took
        // everything. Otherwise the QSaveFile is destroyed uncommitted and its temporary file is
        // discarded.
        saved = !ar.IsFailed() && file.commit();
    }
    if (!saved) {
        AfxMessageBoxForFile(AFX_IDP_FAILED_TO_SAVE_DOC, lpszPathName,
                             CString::FromQString(file.errorString()));
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

// May delete the document, so a caller must not touch it afterwards unless it knows m_bAutoDelete
// is off.
void CDocument::OnCloseDocument() {
    // The views' frames go first, while the document still stands.
    while (!m_viewList.empty()) {
        CView* pView = m_viewList.front();
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame)
            pFrame->DestroyWindow();
        else
            pView->DestroyWindow();
        // Destroying the window normally takes the view off the list. One still at the front is
        // removed by hand, or the loop would never end.
        if (!m_viewList.empty() && m_viewList.front() == pView)
            RemoveView(pView);
    }
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

// Empty here. A document class that holds data resets it in its own version, which must cope with
// a document that is already empty.
void CDocument::DeleteContents() {}

void CDocument::Serialize(CArchive&) {}

void CDocument::SetTitle(LPCTSTR lpszTitle) {
    m_strTitle = lpszTitle;
}

// The document now has a file of its own, so the origin path, which DoSave would only propose as a
// name, is dropped.
void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU) {
    m_strPathName = AfxFullPath(lpszPathName);
    m_strOriginPathName.Empty();
    SetTitle(AfxFileTitle(m_strPathName));
    if (bAddToMRU)
        if (CWinApp* pApp = AfxGetApp())
            pApp->AddToRecentFileList(m_strPathName);
}

// A null pSender updates every view. OnUpdate must not add or remove views, since that would
// invalidate the loop over the list.
void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    for (CView* pView : m_viewList) {
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
    }
}

POSITION CDocument::GetFirstViewPosition() const {
    return AfxListHead(m_viewList);
}

CView* CDocument::GetNextView(POSITION& rPosition) const {
    return AfxListNext(m_viewList, rPosition);
}

void CDocument::AddView(CView* pView) {
    m_viewList.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView) {
    std::erase(m_viewList, pView);
    pView->m_pDocument = nullptr;
}

// TRUE means the caller may go on and discard the document. Answering No gives TRUE with the
// modified flag still set; answering Yes gives the save's own result, so a failed or cancelled
// save also stops the close.
BOOL CDocument::SaveModified() {
    if (!IsModified())
        return TRUE;
    CString prompt;
    prompt.LoadString(AFX_IDP_ASK_TO_SAVE);
    std::string text = prompt.str();
    const std::string name = (m_strPathName.IsEmpty() ? m_strTitle : m_strPathName).str();
    if (const size_t at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, name);
    switch (AfxMessageBox(text.c_str(), MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    default:
        return TRUE;
    }
}

// The frame is ignored: a modified document asks even if another of its frames would stay open.
BOOL CDocument::CanCloseFrame(CFrameWnd*) {
    return SaveModified();
}

namespace {

// A document without a file is offered under its title, with the file
// type's extension when it has one.
CString ProposedFileName(const CString& title, const CDocTemplate* pTemplate) {
    // The extension is appended as it stands, so it must bring its own dot: with ".txt", "notes"
    // becomes "notes.txt" while "notes.TXT" is kept.
    CString ext;
    if (!pTemplate || !pTemplate->GetDocString(ext, CDocTemplate::filterExt) || ext.IsEmpty() ||
        title.ToQString().endsWith(ext.ToQString(), Qt::CaseInsensitive))
        return title;
    return title + ext;
}

} // namespace

BOOL CDocument::CanSaveDocument() {
    return TRUE;
}

// A null or empty path asks the user for a name. With bReplace FALSE the document keeps its old
// path and title.
BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace) {
    if (!CanSaveDocument())
        return FALSE;
    // A copy, because DoFileSave passes a pointer into m_strPathName, which SetPathName reassigns.
    CString newName = lpszPathName ? CString(lpszPathName) : CString();
    if (newName.IsEmpty()) {
        newName = !m_strPathName.IsEmpty()         ? m_strPathName
                  : !m_strOriginPathName.IsEmpty() ? m_strOriginPathName
                                                   : ProposedFileName(m_strTitle, m_pDocTemplate);
        if (!AfxGetApp()->DoPromptFileName(newName, AFX_IDS_SAVEFILE, FALSE, m_pDocTemplate))
            return FALSE;
    }
    if (!OnSaveDocument(newName))
        return FALSE;
    if (bReplace)
        SetPathName(newName);
    return TRUE;
}

BOOL CDocument::DoFileSave() {
    return DoSave(m_strPathName.IsEmpty() ? nullptr : LPCTSTR(m_strPathName));
}

void CDocument::OnFileClose() {
    if (SaveModified())
        OnCloseDocument();
}

void CDocument::OnFileSave() {
    DoFileSave();
}

// The null path forces the prompt even when the document already has a file.
void CDocument::OnFileSaveAs() {
    DoSave(nullptr);
}
