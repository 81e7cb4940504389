#include "platform/framework/archive.h"

#include <QIODevice>

void CArchive::Write(const void* lpBuf, UINT nMax) {
    // What a short write left is written again: only a write that takes
    // nothing makes the device keep the system's reason (a full disk).
    const char* p = static_cast<const char*>(lpBuf);
    for (qint64 left = nMax; left > 0 && !m_bFailed;) {
        const qint64 n = m_pFile->write(p, left);
        if (n <= 0) {
            m_bFailed = TRUE;
        } else {
            p += n;
            left -= n;
        }
    }
}

UINT CArchive::Read(void* lpBuf, UINT nMax) {
    const qint64 n = m_pFile->read(static_cast<char*>(lpBuf), nMax);
    if (n < 0) {
        m_bFailed = TRUE;
        return 0;
    }
    return UINT(n);
}
