// CCommandLineInfo: what the command line asks the program to do, parsed
// with the usual switches: files to open, /p (print one), /pt (print it
// to a named printer), /dde, /Register, /Unregister, and --help (-h, /?).
#pragma once

#include "platform/framework/cstring.h"

#include <vector>

class CCommandLineInfo {
public:
    enum {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppRegister,
        AppUnregister,
        FileNothing,
        AppHelp
    };

    virtual ~CCommandLineInfo() = default;

    // One argument; bFlag when it began with '/' or '-' (then without it).
    virtual void ParseParam(LPCTSTR pszParam, BOOL bFlag, BOOL bLast);

    int m_nShellCommand = FileNew;
    CString m_strFileName;
    // The files named after the first, opened with it.
    std::vector<CString> m_strMoreFileNames;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;

private:
    void ParseParamFlag(const std::string& flag);
    void ParseParamNotFlag(LPCTSTR pszParam);
    void ParseLast(BOOL bLast);
};
