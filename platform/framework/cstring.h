// CString: the framework's text type, UTF-8 in a std::string.
#pragma once

#include "platform/framework/types.h"

#include <string>

class QString;

class CString {
public:
    CString() = default;
    CString(LPCTSTR text) : m_text(text ? text : "") {}
    CString(std::string text) : m_text(std::move(text)) {}

    operator LPCTSTR() const { return m_text.c_str(); }
    BOOL IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    const std::string& str() const { return m_text; }
    QString ToQString() const;
    static CString FromQString(const QString& text);

    // printf-style, as the framework's users format menu texts and prompts.
    void Format(LPCTSTR format, ...);
    // Loads string nID from the program's string table; FALSE when absent.
    BOOL LoadString(UINT nID);

    CString& operator+=(const CString& other) {
        m_text += other.m_text;
        return *this;
    }
    friend CString operator+(CString a, const CString& b) { return a += b; }
    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CString& a, LPCTSTR b) { return a.m_text == (b ? b : ""); }

private:
    std::string m_text;
};
