/*
 * Builds up the requested action one argument at a time: switches choose the command, other
 * arguments fill the next free name, and the last argument settles whether a plain start becomes
 * an open.
 */
#include "platform/framework/command_line.h"

#include <QString>

void CCommandLineInfo::ParseParam(LPCTSTR pszParam, BOOL bFlag, BOOL bLast) {
    if (bFlag)
        ParseParamFlag(pszParam);
    else
        ParseParamNotFlag(pszParam);
    ParseLast(bLast);
}

void CCommandLineInfo::ParseParamFlag(const std::string& flag) {
    const QString f = QString::fromStdString(flag);
    auto is = [&f](const char* name) {
        return f.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    // The caller strips one leading character, so "--help" arrives as "-help". Unknown switches
    // change nothing, and of several known ones the last wins.
    if (is("pt"))
        m_nShellCommand = FilePrintTo;
    else if (is("p"))
        m_nShellCommand = FilePrint;
    else if (is("dde"))
        m_nShellCommand = FileDDE;
    else if (is("Register") || is("Regserver"))
        m_nShellCommand = AppRegister;
    else if (is("Unregister") || is("Unregserver"))
        m_nShellCommand = AppUnregister;
    else if (is("-help") || is("h") || is("?"))
        m_nShellCommand = AppHelp;
}

// The order matters: "/pt a.txt Laser" gives file a.txt and printer Laser, but with the switch
// last both names would already be taken as files to open.
void CCommandLineInfo::ParseParamNotFlag(LPCTSTR pszParam) {
    // After /pt come the file, then the printer, its driver and its port.
    if (m_strFileName.IsEmpty())
        m_strFileName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
        m_strPrinterName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
        m_strDriverName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
        m_strPortName = pszParam;
    else if (m_nShellCommand == FileNew || m_nShellCommand == FileOpen)
        m_strMoreFileNames.push_back(pszParam);
}

// This waits for the last argument so that a later switch can still choose the command; /p after a
// file name prints that file.
void CCommandLineInfo::ParseLast(BOOL bLast) {
    if (bLast && m_nShellCommand == FileNew && !m_strFileName.IsEmpty())
        m_nShellCommand = FileOpen;
}
