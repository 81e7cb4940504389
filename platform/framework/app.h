// CWinApp: the one application object. The program constructs it as a
// global; AfxWinMain runs InitInstance and then the message loop.
#pragma once

#include "platform/framework/cmd_target.h"
#include "platform/framework/cstring.h"

#include <memory>
#include <vector>

class CCommandLineInfo;
class CDocTemplate;
class CDocument;
class CFrameWnd;
class CRecentFileList;
class CWnd;
class QPrinter;

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)

public:
    // Without a name, the application is named by string 57344.
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    // The message loop; on the quit message it calls ExitInstance and
    // returns its value.
    virtual int Run();
    virtual int ExitInstance();
    // Idle processing, once each time the loop is about to wait; lCount
    // counts the calls of this idle period. TRUE asks for another call.
    virtual BOOL OnIdle(LONG lCount);

    // Profile: kept in QSettings under the registry key and the application name.
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    // An integer of the profile's section; nDefault when it holds none.
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    // TRUE once the profile holds the value.
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    virtual void AddToRecentFileList(LPCTSTR lpszPathName);

    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& rPosition) const;
    // Activates the document already open under that path, else opens it.
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);
    // The file dialog for Open and Save As; fileName in and out.
    BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, BOOL bOpenFileDialog,
                          CDocTemplate* pTemplate);

    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    // Carries out the command line. FALSE ends the program: start-up failed,
    // or the command line's own work (help, registration, printing) ended
    // it, which m_bCommandLineDone then tells.
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
    void EnableShellOpen();
    // A freedesktop MIME type per document type and a desktop entry that
    // opens (and with bCompat prints) such files, in the user's data folder;
    // nothing without a real home, and nothing rewritten that is current.
    void RegisterShellFileTypes(BOOL bCompat = FALSE);
    void UnregisterShellFileTypes();

    // The printer and its settings, shared by Print Setup and printing.
    QPrinter* GetPrinter();

    // What the frames tell the application about its main window, the only
    // writers of m_pMainWnd and m_nCmdShow besides the program itself.
    // A single-document template made pFrame: it becomes the main window
    // when there is none yet.
    void AdoptMainFrame(CFrameWnd* pFrame);
    // The show state for pFrame's first showing: m_nCmdShow, once, when
    // pFrame is the main window; otherwise -1 (the frame chooses).
    int TakeShowState(const CFrameWnd* pFrame);
    // pFrame is destroyed: when it was the main window there is none any
    // more, and the message loop ends.
    void OnFrameDestroyed(const CFrameWnd* pFrame);

    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnFilePrintSetup();
    afx_msg void OnAppExit();
    afx_msg BOOL OnOpenRecentFile(UINT nID);
    afx_msg void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);

    // The main window: set by the program's InitInstance, or the first
    // frame of a single-document template; the application clears it when
    // that window is destroyed.
    CWnd* m_pMainWnd = nullptr;
    // How the main window is first shown (SW_*), as the command line asks.
    int m_nCmdShow;
    LPCTSTR m_pszAppName = nullptr;
    LPCTSTR m_pszRegistryKey = nullptr;
    LPCTSTR m_pszProfileName = nullptr;
    LPCTSTR m_pszExeName = nullptr;
    CRecentFileList* m_pRecentFileList = nullptr;
    // Start-up ended because the command line's work was done, not because
    // it failed: the program then ends with ExitInstance's status, where a
    // failed start-up ends with a non-zero one.
    BOOL m_bCommandLineDone = FALSE;

    DECLARE_MESSAGE_MAP()

private:
    friend BOOL AfxWinInit(int argc, char** argv);
    friend void AfxPostQuitMessage(int nExitCode);
    void InitNames();
    // ProcessShellCommand's work, before it looks for a display.
    BOOL DoShellCommand(CCommandLineInfo& rCmdInfo);

    std::vector<CDocTemplate*> m_templateList;
    std::vector<std::string> m_args;
    CString m_strAppName;
    CString m_strRegistryKey;
    CString m_strExeName;
    std::unique_ptr<QPrinter> m_pPrinter;
    BOOL m_bRunning = FALSE; // inside Run's loop, which the quit message ends
    int m_nExitCode = 0;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
LPCTSTR AfxGetAppName();

// Ends the message loop once the current event is done.
void AfxPostQuitMessage(int nExitCode);

// Creates the application's QApplication (if none exists yet) and names the
// application; what a program's main() and the tests call first. The command
// line ParseCommandLine reads is what Qt leaves of argv once it has taken its
// own options (-style, -platform, ...); when the QApplication existed before,
// argv as given.
BOOL AfxWinInit(int argc, char** argv);
// FALSE when AfxWinMain found no display to show windows on (no platform
// asked for and no display named). The program then runs on Qt's offscreen
// platform: message boxes go to standard error with their cancel answer, and
// a command line that would start the interactive program fails once its
// files are opened.
BOOL AfxHasDisplay();
// The entry point: the programs' main() returns AfxWinMain(argc, argv):
// Run's status, or after a start-up that failed kAfxStartUpFailed (unless
// ExitInstance gave another non-zero one).
int AfxWinMain(int argc, char** argv);
inline constexpr int kAfxStartUpFailed = 1;
