/*
 * Holds the one application object: its names, stored settings, document templates, recent files
 * and main window, and the event loop that runs until that window is gone. Menu commands reach it
 * through the message map; opening a file first looks through the templates' open documents, then
 * hands the path to the template that fits it. Frames report in through AdoptMainFrame,
 * TakeShowState and OnFrameDestroyed, and the last of these posts the quit that ends Run.
 * InitNames has to run after the arguments are set and before code that relies on the name
 * pointers.
 */
#include "platform/framework/app.h"

#include "platform/framework/cmd_ui.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/document.h"
#include "platform/framework/file_dialog.h"
#include "platform/framework/file_path.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/position.h"
#include "platform/framework/print_setup_dialog.h"
#include "platform/framework/profile.h"
#include "platform/framework/recent_file_list.h"
#include "platform/framework/resources.h"
#include "platform/framework/standard_ids.h"
#include "platform/framework/view.h"

#include <QApplication>
#include <QFileInfo>
#include <QPrinter>
#include <QSettings>
#include <QWidget>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
ON_COMMAND_EX_RANGE(ID_FILE_MRU_FIRST, ID_FILE_MRU_LAST, &CWinApp::OnOpenRecentFile)
ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, &CWinApp::OnUpdateRecentFileMenu)
END_MESSAGE_MAP()

namespace {

// Set by the constructor and cleared by the destructor; with two objects alive, the one built last
// is the one found.
CWinApp* g_pApp = nullptr;

} // namespace

CWinApp* AfxGetApp() {
    return g_pApp;
}

CWnd* AfxGetMainWnd() {
    return g_pApp ? g_pApp->m_pMainWnd : nullptr;
}

LPCTSTR AfxGetAppName() {
    // Callers get an empty string, not null, while there is no application or its name pointer is
    // unset.
    return g_pApp && g_pApp->m_pszAppName ? g_pApp->m_pszAppName : "";
}

CWinApp::CWinApp(LPCTSTR lpszAppName) : m_nCmdShow(SW_SHOWDEFAULT) {
    // A name given here wins over the resource title, which InitNames loads only when this string
    // is empty.
    if (lpszAppName)
        m_strAppName = lpszAppName;
    g_pApp = this;
}

CWinApp::~CWinApp() {
    // Templates passed to AddDocTemplate belong to the application from then on, so a caller must
    // not delete one or add it twice.
    for (CDocTemplate* pTemplate : m_templateList)
        delete pTemplate;
    delete m_pRecentFileList;
    if (g_pApp == this)
        g_pApp = nullptr;
}

void CWinApp::InitNames() {
    // Only the last suffix is dropped: "/opt/tool.1.exe" gives "tool.1". With no arguments the
    // name is empty. This comes first because the application name may fall back to it.
    m_strExeName = CString::FromQString(
        QFileInfo(QString::fromStdString(m_args.empty() ? std::string() : m_args[0]))
            .completeBaseName());
    if (m_strAppName.IsEmpty() && !m_strAppName.LoadString(AFX_IDS_APP_TITLE))
        m_strAppName = m_strExeName;
    m_pszAppName = m_strAppName;
    m_pszExeName = m_strExeName;
    m_pszProfileName = m_pszAppName;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::Run() {
    // A program that made no main window has nothing to wait for.
    if (!m_pMainWnd)
        AfxPostQuitMessage(0);
    m_bRunning = TRUE;
    QApplication::exec();
    m_bRunning = FALSE;
    // The exit code comes from ExitInstance; the value exec returns is dropped.
    return ExitInstance();
}

void CWinApp::AdoptMainFrame(CFrameWnd* pFrame) {
    // The first frame to call becomes the main window; later ones change nothing until
    // OnFrameDestroyed clears the pointer.
    if (!m_pMainWnd)
        m_pMainWnd = pFrame;
}

int CWinApp::TakeShowState(const CFrameWnd* pFrame) {
    // The start-up show state is handed out once, to the main frame. Another frame gets -1 and
    // leaves the state unspent; the main frame's second call gets -1 too.
    if (m_pMainWnd != pFrame)
        return -1;
    const int nCmdShow = m_nCmdShow;
    m_nCmdShow = -1;
    return nCmdShow;
}

void CWinApp::OnFrameDestroyed(const CFrameWnd* pFrame) {
    if (m_pMainWnd != pFrame)
        return;
    m_pMainWnd = nullptr;
    AfxPostQuitMessage(0);
}

int CWinApp::ExitInstance() {
    return m_nExitCode;
}

BOOL CWinApp::OnIdle(LONG lCount) {
    // Command states are refreshed only on the first idle call of a round (count 0); later counts
    // do nothing.
    if (lCount > 0)
        return FALSE;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Top-level widgets can include ones with no CWnd behind them, hence the null test; the
        // kind check is what makes the cast below valid.
        CWnd* pWnd = CWnd::FromHandle(w);
        if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)) && w->isVisible())
            static_cast<CFrameWnd*>(pWnd)->OnIdleUpdateCmdUI();
    }
    return FALSE;
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) {
    m_strRegistryKey = lpszRegistryKey;
    m_pszRegistryKey = m_strRegistryKey;
    // Taken from m_pszAppName again, so a name pointer changed since InitNames takes effect here.
    m_pszProfileName = m_pszAppName;
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
    // Calling again replaces the list, and a size of 0 leaves none; the pointer is therefore null
    // in normal use, and its users test for it.
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    if (nMaxMRU == 0)
        return;
    m_pRecentFileList = new CRecentFileList(0, "Recent File List", "File%d", int(nMaxMRU));
    m_pRecentFileList->ReadList();
}

namespace {

QString ProfileKey(LPCTSTR lpszSection, LPCTSTR lpszEntry) {
    return QString::fromUtf8(lpszSection) + '/' + QString::fromUtf8(lpszEntry);
}

} // namespace

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
    bool ok = false;
    const int value = AfxOpenProfile()->value(ProfileKey(lpszSection, lpszEntry)).toInt(&ok);
    // A missing or non-numeric value gives the default. Negative numbers wrap in the unsigned
    // result: -1 comes back as 4294967295.
    return UINT(ok ? value : nDefault);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
    auto profile = AfxOpenProfile();
    profile->setValue(ProfileKey(lpszSection, lpszEntry), nValue);
    // setValue may only change the copy in memory; sync writes it out, so status can then report a
    // failed write.
    profile->sync();
    return profile->status() == QSettings::NoError;
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName) {
    if (m_pRecentFileList)
        m_pRecentFileList->Add(lpszPathName);
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
    // Order matters: the first template added serves File New and files whose extension matches no
    // template.
    m_templateList.push_back(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const {
    return AfxListHead(m_templateList);
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& rPosition) const {
    return AfxListNext(m_templateList, rPosition);
}

namespace {

// The template whose extension the file has, else the first.
CDocTemplate* TemplateFor(const std::vector<CDocTemplate*>& templates, const QString& path) {
    for (CDocTemplate* pTemplate : templates) {
        CString ext;
        // Empty extensions are skipped because every path ends with an empty string. Case is
        // ignored, so ".txt" matches "NOTES.TXT", and the earliest match wins.
        if (pTemplate->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty() &&
            path.endsWith(ext.ToQString(), Qt::CaseInsensitive))
            return pTemplate;
    }
    return templates.empty() ? nullptr : templates.front();
}

} // namespace

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName) {
    // The full path lets a relative name match a document that is already open.
    const CString path = AfxFullPath(lpszFileName);
    for (CDocTemplate* pTemplate : m_templateList) {
        for (POSITION pos = pTemplate->GetFirstDocPosition(); pos;) {
            CDocument* pDoc = pTemplate->GetNextDoc(pos);
            if (!(pDoc->GetPathName() == path))
                continue;
            POSITION viewPos = pDoc->GetFirstViewPosition();
            if (CFrameWnd* pFrame =
                    viewPos ? pDoc->GetNextView(viewPos)->GetParentFrame() : nullptr)
                pFrame->ActivateFrame();
            // An open document is returned as it is, without loading the file again; one without a
            // view is returned with no frame activated.
            return pDoc;
        }
    }
    CDocTemplate* pTemplate = TemplateFor(m_templateList, path.ToQString());
    return pTemplate ? pTemplate->OpenDocumentFile(path) : nullptr;
}

BOOL CWinApp::SaveAllModified() {
    for (CDocTemplate* pTemplate : m_templateList) {
        // Stops at the first refusal; templates asked earlier may already have saved their
        // documents.
        if (!pTemplate->SaveAllModified())
            return FALSE;
    }
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
    for (CDocTemplate* pTemplate : m_templateList)
        pTemplate->CloseAllDocuments(bEndSession);
}

namespace {

QString FilterOf(const CDocTemplate* pTemplate) {
    CString name;
    pTemplate->GetDocString(name, CDocTemplate::filterName);
    return name.ToQString();
}

} // namespace

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, BOOL bOpenFileDialog,
                               CDocTemplate* pTemplate) {
    CString title;
    title.LoadString(nIDSTitle);
    QStringList filters;
    std::vector<CDocTemplate*> offered =
        pTemplate ? std::vector<CDocTemplate*>{pTemplate} : m_templateList;
    for (CDocTemplate* t : offered) {
        if (const QString f = FilterOf(t); !f.isEmpty())
            filters << f;
    }
    CString allFilter;
    allFilter.LoadString(AFX_IDS_ALLFILTER);
    filters << allFilter.ToQString();
    // Work goes on in a copy, so a cancelled dialog leaves the caller's fileName untouched.
    CString chosen = fileName;
    if (!AfxAskFileName(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr, title.ToQString(), filters,
                        bOpenFileDialog, chosen))
        return FALSE;
    // Save As gives a name without extension the document type's own.
    CString ext;
    // With the extension ".txt", "report" becomes "report.txt", while "report.v2" already has a
    // suffix and stays. Without a template no extension is added.
    if (!bOpenFileDialog && pTemplate && pTemplate->GetDocString(ext, CDocTemplate::filterExt) &&
        !ext.IsEmpty() && QFileInfo(chosen.ToQString()).suffix().isEmpty())
        chosen += ext;
    fileName = chosen;
    return TRUE;
}

QPrinter* CWinApp::GetPrinter() {
    // Made on first use and kept, so changes made to it in print setup hold for later callers. The
    // application owns it.
    if (!m_pPrinter) {
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (m_pPrinter->outputFormat() == QPrinter::PdfFormat)
            m_pPrinter->setResolution(kAfxPdfResolution);
    }
    return m_pPrinter.get();
}

void CWinApp::OnFileNew() {
    // With several document types the first one is made.
    if (!m_templateList.empty())
        m_templateList.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
    CString newName;
    if (DoPromptFileName(newName, AFX_IDS_OPENFILE, TRUE, nullptr))
        OpenDocumentFile(newName);
}

void CWinApp::OnFilePrintSetup() {
    AfxDoPrintSetup(GetPrinter(), m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr);
}

void CWinApp::OnAppExit() {
    // Closing goes through the main window; the quit is posted only once OnFrameDestroyed is
    // called for it.
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

BOOL CWinApp::OnOpenRecentFile(UINT nID) {
    // The first id gives index 0, the third index 2. The id range may be longer than the list, so
    // an index past its end is refused.
    const int nIndex = int(nID - ID_FILE_MRU_FIRST);
    if (!m_pRecentFileList || nIndex >= m_pRecentFileList->GetCount())
        return FALSE;
    // A file that cannot be opened any more leaves the list.
    const CString path = (*m_pRecentFileList)[nIndex];
    if (!OpenDocumentFile(path))
        m_pRecentFileList->Remove(nIndex);
    return TRUE;
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI) {
    // There is no list if LoadStdProfileSettings was not called or was given 0; the menu entry is
    // then disabled.
    if (!m_pRecentFileList) {
        pCmdUI->Enable(FALSE);
        return;
    }
    m_pRecentFileList->UpdateMenu(pCmdUI);
}
