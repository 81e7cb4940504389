// The application's command line and its registration with the desktop.
#include "platform/framework/app.h"

#include "platform/framework/command_line.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/print_failure.h"
#include "platform/framework/shell_registration.h"
#include "platform/framework/standard_ids.h"
#include "platform/framework/wnd.h"

#include <QCoreApplication>
#include <QPrinter>

#include <cstdio>

namespace {

// '/' starts an absolute path here as well as a switch, so only the known
// switch names count as switches.
bool IsSwitch(const std::string& arg) {
    if (arg.size() < 2)
        return false;
    if (arg[0] == '-')
        return true;
    if (arg[0] != '/')
        return false;
    const QString name = QString::fromStdString(arg.substr(1));
    for (const char* known :
         {"p", "pt", "dde", "Register", "Regserver", "Unregister", "Unregserver", "?"}) {
        if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The document types the desktop can be told of: those with an extension
// and a file-type id.
std::vector<ShellFileType> ShellFileTypes(const std::vector<CDocTemplate*>& templates) {
    std::vector<ShellFileType> types;
    for (CDocTemplate* pTemplate : templates) {
        CString id, name, ext;
        if (pTemplate->GetDocString(id, CDocTemplate::regFileTypeId) && !id.IsEmpty() &&
            pTemplate->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty()) {
            pTemplate->GetDocString(name, CDocTemplate::regFileTypeName);
            types.push_back({id.ToQString(), name.ToQString(), ext.ToQString()});
        }
    }
    return types;
}

// Registration is offered only by a program that has a type to register.
void PrintUsage(LPCTSTR lpszExeName, bool bRegisters) {
    std::printf("Usage: %1$s [FILE...]        open each file\n"
                "       %1$s /p FILE          print the file and end\n"
                "       %1$s /pt FILE PRINTER print it on that printer and end\n",
                lpszExeName);
    if (bRegisters)
        std::printf("       %1$s /Register        register the document type with the desktop\n"
                    "       %1$s /Unregister      take the registration back\n",
                    lpszExeName);
    std::printf("       %1$s --help           show this text\n"
                "Qt's own options (-platform, -style, ...) are taken too.\n",
                lpszExeName);
    std::fflush(stdout);
}

} // namespace

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
    for (size_t i = 1; i < m_args.size(); ++i) {
        const std::string& arg = m_args[i];
        const bool flag = IsSwitch(arg);
        rCmdInfo.ParseParam(flag ? arg.c_str() + 1 : arg.c_str(), flag, i + 1 == m_args.size());
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
    const BOOL bDone = DoShellCommand(rCmdInfo);
    if (!bDone || AfxHasDisplay() || m_bCommandLineDone)
        return bDone;
    std::fprintf(stderr, "%s: no display to show its windows on (DISPLAY is not set)\n",
                 m_pszAppName);
    return FALSE;
}

BOOL CWinApp::DoShellCommand(CCommandLineInfo& rCmdInfo) {
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr))
            OnFileNew();
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen: {
        // Each file that cannot be opened has said why; the program starts
        // with the others, and fails to start only when none opened, as
        // with the one file of an ordinary command line.
        BOOL bOpened = OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
        for (const CString& name : rCmdInfo.m_strMoreFileNames)
            bOpened = (OpenDocumentFile(name) != nullptr) || bOpened;
        return bOpened;
    }
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo: {
        // Print without showing anything, then end the program.
        m_nCmdShow = SW_HIDE;
        if (!OpenDocumentFile(rCmdInfo.m_strFileName) || !m_pMainWnd)
            return FALSE;
        if (rCmdInfo.m_nShellCommand == CCommandLineInfo::FilePrintTo)
            GetPrinter()->setPrinterName(rCmdInfo.m_strPrinterName.ToQString());
        const int nFailures = AfxPrintFailures();
        m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
        m_bCommandLineDone = AfxPrintFailures() == nFailures;
        return FALSE;
    }
    case CCommandLineInfo::FileDDE:
        // Shell requests arrive as command lines; there is no conversation
        // to wait for.
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::AppRegister:
        RegisterShellFileTypes(TRUE);
        m_bCommandLineDone = TRUE;
        return FALSE;
    case CCommandLineInfo::AppUnregister:
        UnregisterShellFileTypes();
        m_bCommandLineDone = TRUE;
        return FALSE;
    case CCommandLineInfo::AppHelp:
        PrintUsage(m_pszExeName, !ShellFileTypes(m_templateList).empty());
        m_bCommandLineDone = TRUE;
        return FALSE;
    }
    return TRUE;
}

// Shell open requests come as command lines (the desktop entry's %f), so
// there is nothing to listen for.
void CWinApp::EnableShellOpen() {}

void CWinApp::RegisterShellFileTypes(BOOL bCompat) {
    AfxRegisterShellFileTypes(m_strAppName.ToQString(), QCoreApplication::applicationFilePath(),
                              ShellFileTypes(m_templateList), bCompat);
}

void CWinApp::UnregisterShellFileTypes() {
    AfxUnregisterShellFileTypes(m_strAppName.ToQString());
}
