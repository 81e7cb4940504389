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
    // Each BOOL is TRUE when the step was done; on FALSE the template
    // discards a document it made for the step and keeps one it reused.

    // DeleteContents, then no path and not modified. TRUE; an override
    // that makes the document's contents answers FALSE when it could not.
    virtual BOOL OnNewDocument();
    // Opens the file (a regular file only, never waiting on it), then
    // DeleteContents, then Serialize from an archive on it. FALSE after a
    // message box "Failed to open document." with a line naming the file
    // and the reason: the file could not be opened or read (the system's
    // reason), or Serialize refused it (CArchive::Refuse: its reason, and
    // the modified flag as it was before). TRUE, not modified, otherwise.
    // The path and title are the template's to set.
    virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
    // Serialize into a file written beside lpszPathName and renamed over it
    // only when every byte was written, so a failed save leaves the old file.
    // FALSE after a message box "Failed to save document." with a line
    // naming the file and the reason (the system's, or that the name is not
    // UTF-8 text); TRUE, not modified, otherwise. The path is DoSave's to
    // set.
    virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
    // Destroys the frames of the document's views, then DeleteContents,
    // then deletes the document when m_bAutoDelete is set.
    virtual void OnCloseDocument();
    // Empties the document before New, Open and Close; nothing here.
    virtual void DeleteContents();
    // Writes the document to a storing archive or reads it from a loading
    // one; a failed read or write marks the archive failed. Nothing here.
    void Serialize(CArchive& ar) override;

    // The name the frames show; empty until a template or SetPathName sets
    // it.
    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCTSTR lpszTitle);
    // The full path of the document's file; empty for a document never
    // opened or saved.
    const CString& GetPathName() const { return m_strPathName; }
    // Makes lpszPathName, made absolute, the document's path and its file's
    // name the title; clears the origin path; adds the path to the recent
    // file list when bAddToMRU is set.
    virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
    // The file a document without a path of its own belongs to (a drawing
    // brought back after a crash): Save asks for a name first, offering
    // this one, so that replacing the file is confirmed. A path of its own
    // (SetPathName) and a new document clear it.
    const CString& GetOriginPathName() const { return m_strOriginPathName; }
    void SetOriginPathName(LPCTSTR lpszPathName) { m_strOriginPathName = lpszPathName; }

    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    // Calls OnUpdate of every view but pSender, which repaints it whole.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);
    // The views in the order they were added: the first position, null
    // when there is none; GetNextView returns the view at rPosition (a
    // position of this list) and moves it on, null after the last.
    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& rPosition) const;
    // Adds a view, or takes one out; the view's document follows.
    void AddView(CView* pView);
    void RemoveView(CView* pView);

    // For a modified document, asks "Save changes to %1?" (the path, else
    // the title): Yes saves (DoFileSave's result), No answers TRUE, Cancel
    // FALSE. TRUE at once when not modified.
    virtual BOOL SaveModified();
    // Whether the frame may close: SaveModified here.
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    // Asked by DoSave before anything else, so before a name is asked for:
    // FALSE when the document cannot be saved now, having said why. TRUE
    // here.
    virtual BOOL CanSaveDocument();
    // After CanSaveDocument, saves to lpszPathName, or first asks for a name
    // when it is null or empty (Save As), offering the path, else the origin
    // path, else the title with the file type's extension. TRUE when saved;
    // then the name becomes the path when bReplace is set. FALSE when
    // CanSaveDocument refused, the user cancelled or OnSaveDocument failed.
    virtual BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE);
    // DoSave to the path, or Save As for a document without one.
    virtual BOOL DoFileSave();

    // File > Close: SaveModified, then OnCloseDocument unless cancelled.
    afx_msg void OnFileClose();
    // File > Save (DoFileSave) and File > Save As (DoSave with no name).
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
