/*
 * Makes the documents of one kind and keeps track of them. Opening runs in a fixed order: a
 * document is created and listed, a frame is created for it, OnNewDocument or OnOpenDocument fills
 * the document, and InitialUpdateFrame comes last, once the contents are in place. The base class
 * holds m_docList and keeps it in step with each document's back pointer. The single template
 * reuses the document at the head of that list, while the multiple one makes a fresh document and
 * frame on each call.
 */
#include "platform/framework/doc_template.h"

#include "platform/framework/app.h"
#include "platform/framework/document.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/message_box.h"
#include "platform/framework/position.h"
#include "platform/framework/resources.h"
#include "platform/framework/standard_ids.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                           const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass) {}

// The documents are not deleted here. Clearing the back pointer keeps a document that outlives its
// template from calling RemoveDocument on it from its own destructor.
CDocTemplate::~CDocTemplate() {
    for (CDocument* pDoc : m_docList)
        pDoc->m_pDocTemplate = nullptr;
}

// Fields are separated by newlines and counted from zero. For index 2 in "A\nB\nC\nD" two leading
// fields are erased, which leaves "C\nD", and the text before the next newline, "C", is the
// result. The last field needs no newline after it. A field that is present but empty gives TRUE
// with an empty string, so callers test IsEmpty as well.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const {
    rString.Empty();
    LPCTSTR text = AfxFindString(m_nIDResource);
    if (!text)
        return FALSE;
    std::string s(text);
    for (int i = 0; i < index; ++i) {
        const size_t newline = s.find('\n');
        if (newline == std::string::npos)
            return FALSE;
        s.erase(0, newline + 1);
    }
    rString = CString(s.substr(0, s.find('\n')));
    return TRUE;
}

POSITION CDocTemplate::GetFirstDocPosition() const {
    return AfxListHead(m_docList);
}

CDocument* CDocTemplate::GetNextDoc(POSITION& rPos) const {
    return AfxListNext(m_docList, rPos);
}

void CDocTemplate::AddDocument(CDocument* pDoc) {
    m_docList.push_back(pDoc);
    pDoc->m_pDocTemplate = this;
}

// The document's destructor calls this too, so pDoc may be half destroyed: use nothing of it here
// but the back pointer.
void CDocTemplate::RemoveDocument(CDocument* pDoc) {
    std::erase(m_docList, pDoc);
    pDoc->m_pDocTemplate = nullptr;
}

// The runtime class can make other kinds of object, so the kind is checked before the cast. The
// new document is listed before it has a frame or contents; a caller that gives up later deletes
// it, and its destructor takes it off the list.
CDocument* CDocTemplate::CreateNewDocument() {
    CObject* pObject = m_pDocClass ? m_pDocClass->CreateObject() : nullptr;
    if (!pObject || !pObject->IsKindOf(RUNTIME_CLASS(CDocument))) {
        delete pObject;
        return nullptr;
    }
    auto* pDoc = static_cast<CDocument*>(pObject);
    AddDocument(pDoc);
    return pDoc;
}

// The context is a local, good only during LoadFrame. On failure just the frame is deleted; pDoc
// stays with the caller, which has to delete it.
CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CObject* pObject = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    if (!pObject || !pObject->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        delete pObject;
        return nullptr;
    }
    auto* pFrame = static_cast<CFrameWnd*>(pObject);
    if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr,
                           &context)) {
        delete pFrame;
        return nullptr;
    }
    return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

BOOL CDocTemplate::SaveAllModified() {
    // The copy keeps the loop's iterators valid if m_docList changes while a document is asking
    // the user. The first FALSE ends the loop, so after a cancel the remaining documents are not
    // asked.
    const std::vector<CDocument*> docs = m_docList;
    return std::all_of(docs.begin(), docs.end(),
                       [](CDocument* pDoc) { return pDoc->SaveModified(); });
}

void CDocTemplate::CloseAllDocuments(BOOL) {
    // Each document takes itself out of the list as it closes.
    while (!m_docList.empty())
        m_docList.front()->OnCloseDocument();
}

namespace {

// The template made both, so a document that cannot be made or read goes
// with the frame made for it.
void Discard(CFrameWnd* pFrame, CDocument* pDocument) {
    // The window goes first, while the document it shows still exists. Deleting the document then
    // unlists it through RemoveDocument.
    pFrame->DestroyWindow();
    delete pDocument;
}

CString NameOrUntitled(const CDocTemplate* pTemplate) {
    CString name;
    if (!pTemplate->GetDocString(name, CDocTemplate::docName) || name.IsEmpty())
        name.LoadString(AFX_IDS_UNTITLED);
    return name;
}

} // namespace

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                                       const CRuntimeClass* pFrameClass,
                                       const CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument) {
    pDocument->SetTitle(NameOrUntitled(this));
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
    CDocument* pDocument = m_docList.empty() ? nullptr : m_docList.front();
    CFrameWnd* pFrame = nullptr;
    // Decides what a failure may destroy: a pair made in this call is discarded, but a reused
    // document stays open.
    BOOL bCreated = FALSE;
    if (pDocument) {
        if (!pDocument->SaveModified())
            return nullptr;
        pFrame = static_cast<CFrameWnd*>(AfxGetMainWnd());
    } else {
        pDocument = CreateNewDocument();
        if (!pDocument)
            return nullptr;
        bCreated = TRUE;
    }
    if (!pFrame) {
        pFrame = CreateNewFrame(pDocument, nullptr);
        if (!pFrame) {
            delete pDocument;
            return nullptr;
        }
    }
    if (!lpszPathName) {
        SetDefaultTitle(pDocument);
        if (!pDocument->OnNewDocument()) {
            if (bCreated)
                Discard(pFrame, pDocument);
            return nullptr;
        }
    } else {
        // The flag is cleared so that it can tell afterwards how far a failed open got.
        // OnOpenDocument leaves it FALSE when the file could not be opened, and sets it TRUE once
        // the old contents are deleted. So if an edited document meets a missing file, the flag is
        // still FALSE, the edits are intact and bWasModified puts TRUE back.
        const BOOL bWasModified = pDocument->IsModified();
        pDocument->SetModifiedFlag(FALSE);
        if (!pDocument->OnOpenDocument(lpszPathName)) {
            if (bCreated) {
                Discard(pFrame, pDocument);
            } else if (!pDocument->IsModified()) {
                pDocument->SetModifiedFlag(bWasModified);
            } else {
                // The failed read cleared the old contents: start afresh.
                SetDefaultTitle(pDocument);
                pDocument->OnNewDocument();
            }
            return nullptr;
        }
        // Done only after a successful read, so a file that failed to open does not enter the
        // recent file list.
        pDocument->SetPathName(lpszPathName);
    }
    // Adoption waits until New or Open has succeeded, so a frame that Discard destroys above has
    // not yet become the main window.
    if (bCreated)
        AfxGetApp()->AdoptMainFrame(pFrame);
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                                     const CRuntimeClass* pFrameClass,
                                     const CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument) {
    pDocument->SetTitle(NameOrUntitled(this) + CString(std::to_string(m_nUntitledCount + 1)));
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
    CDocument* pDocument = CreateNewDocument();
    if (!pDocument)
        return nullptr;
    CFrameWnd* pFrame = CreateNewFrame(pDocument, nullptr);
    if (!pFrame) {
        // There is no frame to destroy yet, so the document is deleted alone.
        delete pDocument;
        return nullptr;
    }
    if (!lpszPathName) {
        SetDefaultTitle(pDocument);
        if (!pDocument->OnNewDocument()) {
            Discard(pFrame, pDocument);
            return nullptr;
        }
        // Counted only on success. With the count at 2, a New titled with 3 that fails leaves it
        // at 2, and the next one gets 3 again. Opened files use up no number.
        ++m_nUntitledCount;
    } else {
        if (!pDocument->OnOpenDocument(lpszPathName)) {
            Discard(pFrame, pDocument);
            return nullptr;
        }
        pDocument->SetPathName(lpszPathName);
    }
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}
