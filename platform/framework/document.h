// CDocument: the data of one open file, shown by one or more views.
//
// Lifetime: a document belongs to the template that made it. Once shown it
// is deleted only by OnCloseDocument, which File > Close, the closing of its
// last frame and CWinApp::CloseAllDocuments call; a view or frame that is
// destroyed by other means leaves it open. The template deletes a document
// it could not show or read, with the frame it made for it.
#pragma once

#include "platform/framework/cmd_target.h"
#include "platform/framework/cstring.h"

#include <vector>

class CArchive;
class CDocTemplate;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)

public:
    CDocument();
    ~CDocument() override;

    // Lifecycle, called by the document templates and the File commands.
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
    virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
    // Destroys the frames of the document's views, then DeleteContents,
    // then deletes the document when m_bAutoDelete is set.
    virtual void OnCloseDocument();
    virtual void DeleteContents();
    void Serialize(CArchive& ar) override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCTSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
    // The file a document without a path of its own belongs to (a drawing
    // brought back after a crash): Save asks for a name first, offering
    // this one, so that replacing the file is confirmed. A path of its own
    // (SetPathName) and a new document clear it.
    const CString& GetOriginPathName() const { return m_strOriginPathName; }
    void SetOriginPathName(LPCTSTR lpszPathName) { m_strOriginPathName = lpszPathName; }

    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    // Views: each view of the document repaints through OnUpdate.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);
    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& rPosition) const;
    void AddView(CView* pView);
    void RemoveView(CView* pView);

    // Asks to save a modified document; FALSE when the user cancelled.
    virtual BOOL SaveModified();
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    // Asked by DoSave before anything else, so before a name is asked for:
    // FALSE when the document cannot be saved now, having said why. TRUE
    // here.
    virtual BOOL CanSaveDocument();
    // Saves to lpszPathName, or asks for a name when it is null (Save As).
    virtual BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE);
    virtual BOOL DoFileSave();

    afx_msg void OnFileClose();
    afx_msg void OnFileSave();
    afx_msg void OnFileSaveAs();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Whether OnCloseDocument deletes the document, and closing its last
    // frame closes it.
    BOOL m_bAutoDelete = TRUE;

    DECLARE_MESSAGE_MAP()

private:
    friend class CDocTemplate;

    CString m_strTitle;
    CString m_strPathName;
    CString m_strOriginPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    std::vector<CView*> m_viewList;
    BOOL m_bModified = FALSE;
};
