/*
 * Moves bytes between a document and its device; a short write sets the failure flag, while a
 * short read only returns its smaller count.
 */
#include "platform/framework/archive.h"

#include <QIODevice>

void CArchive::Write(const void* lpBuf, UINT nMax) {
    if (m_pFile->write(static_cast<const char*>(lpBuf), nMax) != qint64(nMax))
        m_bFailed = TRUE;
}

UINT CArchive::Read(void* lpBuf, UINT nMax) {
    const qint64 n = m_pFile->read(static_cast<char*>(lpBuf), nMax);
    if (n < 0) {
        m_bFailed = TRUE;
        return 0;
    }
    return UINT(n);
}
