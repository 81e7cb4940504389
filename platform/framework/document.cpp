#include "platform/framework/document.h"

#include "platform/framework/archive.h"
#include "platform/framework/standard_ids.h"
#include "platform/framework/view.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
ON_COMMAND(ID_FILE_CLOSE, &CDocument::OnFileClose)
ON_COMMAND(ID_FILE_SAVE, &CDocument::OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::CDocument() = default;

CDocument::~CDocument() {
    for (CView* pView : m_viewList)
        pView->m_pDocument = nullptr;
}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName) {
    QFile file(QString::fromUtf8(lpszPathName));
    if (!file.open(QIODevice::ReadOnly))
        return FALSE;
    DeleteContents();
    CArchive ar(&file, CArchive::load);
    ar.m_pDocument = this;
    Serialize(ar);
    if (ar.IsFailed())
        return FALSE;
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName) {
    // Written beside the target and renamed over it, so a failed save leaves
    // the previous file intact.
    QSaveFile file(QString::fromUtf8(lpszPathName));
    if (!file.open(QIODevice::WriteOnly))
        return FALSE;
    CArchive ar(&file, CArchive::store);
    ar.m_pDocument = this;
    Serialize(ar);
    if (ar.IsFailed() || !file.commit())
        return FALSE;
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument() {
    if (m_bAutoDelete)
        delete this;
}

void CDocument::DeleteContents() {}

void CDocument::Serialize(CArchive&) {}

void CDocument::SetTitle(LPCTSTR lpszTitle) {
    m_strTitle = lpszTitle;
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL) {
    const QFileInfo info(QString::fromUtf8(lpszPathName));
    m_strPathName = CString::FromQString(info.absoluteFilePath());
    SetTitle(CString::FromQString(info.fileName()));
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    for (CView* pView : m_viewList) {
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
    }
}

// A position is the index of the next view plus one, so that null ends.
POSITION CDocument::GetFirstViewPosition() const {
    return m_viewList.empty() ? nullptr : reinterpret_cast<POSITION>(uintptr_t(1));
}

CView* CDocument::GetNextView(POSITION& rPosition) const {
    const size_t index = reinterpret_cast<uintptr_t>(rPosition) - 1;
    CView* pView = m_viewList[index];
    rPosition =
        index + 1 < m_viewList.size() ? reinterpret_cast<POSITION>(uintptr_t(index + 2)) : nullptr;
    return pView;
}

void CDocument::AddView(CView* pView) {
    m_viewList.push_back(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView) {
    std::erase(m_viewList, pView);
    pView->m_pDocument = nullptr;
}

BOOL CDocument::SaveModified() {
    return TRUE;
}

BOOL CDocument::CanCloseFrame(CFrameWnd*) {
    return SaveModified();
}

BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace) {
    CString path = lpszPathName ? CString(lpszPathName) : CString();
    if (path.IsEmpty()) {
        path =
            CString::FromQString(QFileDialog::getSaveFileName(nullptr, {}, m_strTitle.ToQString()));
        if (path.IsEmpty())
            return FALSE;
    }
    if (!OnSaveDocument(path))
        return FALSE;
    if (bReplace)
        SetPathName(path);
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

void CDocument::OnFileSaveAs() {
    DoSave(nullptr);
}
