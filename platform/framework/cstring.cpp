/*
 * Converts the UTF-8 text to and from QString, formats it, and loads it from the string table.
 */
#include "platform/framework/cstring.h"

#include "platform/framework/resources.h"

#include <QString>

#include <cstdarg>
#include <cstdio>

QString CString::ToQString() const {
    return QString::fromStdString(m_text);
}

CString CString::FromQString(const QString& text) {
    return CString(text.toStdString());
}

void CString::Format(LPCTSTR format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // The first pass only measured. The old text is overwritten here, before the second pass reads
    // the arguments, so none of them may point into this string.
    m_text.assign(n > 0 ? size_t(n) : 0, '\0');
    if (n > 0)
        std::vsnprintf(m_text.data(), size_t(n) + 1, format, args);
    va_end(args);
}

BOOL CString::LoadString(UINT nID) {
    LPCTSTR text = AfxFindString(nID);
    if (!text)
        return FALSE;
    m_text = text;
    return TRUE;
}
