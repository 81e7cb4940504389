// The application's command line and its registration with the desktop.
#include "platform/framework/app.h"

#include "platform/framework/command_line.h"
#include "platform/framework/doc_template.h"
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

void PrintUsage(LPCTSTR lpszExeName) {
    std::printf("Usage: %1$s [FILE...]        open each file\n"
                "       %1$s /p FILE          print the file and end\n"
                "       %1$s /pt FILE PRINTER print it on that printer and end\n"
                "       %1$s /Register        register the document type with the desktop\n"
                "       %1$s /Unregister      take the registration back\n"
                "       %1$s --help           show this text\n"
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
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr))
            OnFileNew();
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen: {
        // Each file that cannot be opened has said why; the program starts
        // with the others, or, when it has no window yet, with a new
        // document.
        BOOL bOpened = OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
        for (const CString& name : rCmdInfo.m_strMoreFileNames)
            bOpened = (OpenDocumentFile(name) != nullptr) || bOpened;
        if (!bOpened && !m_pMainWnd)
            OnFileNew();
        return m_pMainWnd != nullptr;
    }
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
        // Print without showing anything, then end the program.
        m_nCmdShow = SW_HIDE;
        if (!OpenDocumentFile(rCmdInfo.m_strFileName) || !m_pMainWnd)
            return FALSE;
        if (rCmdInfo.m_nShellCommand == CCommandLineInfo::FilePrintTo)
            GetPrinter()->setPrinterName(rCmdInfo.m_strPrinterName.ToQString());
        m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
        return FALSE;
    case CCommandLineInfo::FileDDE:
        // Shell requests arrive as command lines; there is no conversation
        // to wait for.
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::AppRegister:
        RegisterShellFileTypes(TRUE);
        return FALSE;
    case CCommandLineInfo::AppUnregister:
        UnregisterShellFileTypes();
        return FALSE;
    case CCommandLineInfo::AppHelp:
        PrintUsage(m_pszExeName);
        return FALSE;
    }
    return TRUE;
}

// Shell open requests come as command lines (the desktop entry's %f), so
// there is nothing to listen for.
void CWinApp::EnableShellOpen() {}

void CWinApp::RegisterShellFileTypes(BOOL bCompat) {
    std::vector<ShellFileType> types;
    for (CDocTemplate* pTemplate : m_templateList) {
        CString id, name, ext;
        if (pTemplate->GetDocString(id, CDocTemplate::regFileTypeId) && !id.IsEmpty() &&
            pTemplate->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty()) {
            pTemplate->GetDocString(name, CDocTemplate::regFileTypeName);
            types.push_back({id.ToQString(), name.ToQString(), ext.ToQString()});
        }
    }
    AfxRegisterShellFileTypes(m_strAppName.ToQString(), QCoreApplication::applicationFilePath(),
                              types, bCompat);
}

void CWinApp::UnregisterShellFileTypes() {
    AfxUnregisterShellFileTypes(m_strAppName.ToQString());
}
