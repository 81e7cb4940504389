// Document templates: which document, frame and view classes make up one
// kind of document, and the strings that describe it.
#pragma once

#include "platform/framework/cmd_target.h"
#include "platform/framework/cstring.h"

#include <vector>

class CDocument;
class CFrameWnd;

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)

public:
    // The fields of the template string (string nIDResource), in order.
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName,
    };

    // Its documents stay, no longer of any template.
    ~CDocTemplate() override;

    // Field index of the template string into rString: TRUE, or FALSE with
    // rString empty when the string or the field is missing. A field may be
    // present and empty.
    BOOL GetDocString(CString& rString, DocStringIndex index) const;

    // New (null path) or Open: the document, shown in its frame, or null
    // when it failed, after the document said why (OnNewDocument,
    // OnOpenDocument) or the user cancelled saving the one it would
    // replace. A document and frame made for a failed step are destroyed.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
    // Gives a new document its title.
    virtual void SetDefaultTitle(CDocument* pDocument) = 0;

    // The documents in the order they were added: the first position, null
    // when there is none; GetNextDoc returns the document at rPos (a
    // position of this list) and moves it on, null after the last.
    POSITION GetFirstDocPosition() const;
    CDocument* GetNextDoc(POSITION& rPos) const;
    // Adds a document, or takes one out; the document's template follows.
    virtual void AddDocument(CDocument* pDoc);
    virtual void RemoveDocument(CDocument* pDoc);

    // A new document of the template's class, added to the list; null when
    // the class makes no document.
    virtual CDocument* CreateNewDocument();
    // A new frame of the template's class for pDoc, with a view of the
    // template's class in it, loaded from the template's resources; null
    // when the class makes no frame or the frame could not be loaded.
    virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    // Has the frame update its views and show itself when bMakeVisible.
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
    // SaveModified of every document in turn: FALSE at the first that was
    // cancelled, TRUE when all agreed.
    virtual BOOL SaveAllModified();
    // OnCloseDocument of every document, asking nothing.
    virtual void CloseAllDocuments(BOOL bEndSession);

protected:
    CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                 const CRuntimeClass* pViewClass);

    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
    std::vector<CDocument*> m_docList;
};

// One document at a time, reused by New and Open; its frame is the main window.
class CSingleDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CSingleDocTemplate)

public:
    CSingleDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                       const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass);

    // The one document, made at the first call, is reused after
    // SaveModified. A failed Open leaves it as it was, modified flag and
    // all, unless the failed read left it modified: then it starts afresh
    // as New does.
    CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
    // The document name of the template string, else "Untitled".
    void SetDefaultTitle(CDocument* pDocument) override;
};

// A new document and a new child frame for each New and each Open.
class CMultiDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CMultiDocTemplate)

public:
    CMultiDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                      const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass);

    CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
    // The document name (else "Untitled") and the number of new documents
    // made so far plus one: "Quillo1", "Quillo2", ...
    void SetDefaultTitle(CDocument* pDocument) override;

private:
    UINT m_nUntitledCount = 0;
};
