// CArchive: the stream a document serializes itself to or from.
#pragma once

#include "platform/framework/cstring.h"
#include "platform/framework/types.h"

class QIODevice;
class CDocument;

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    CArchive(QIODevice* pFile, UINT nMode) : m_pFile(pFile), m_nMode(nMode) {}

    BOOL IsStoring() const { return m_nMode == store; }
    // The device the archive reads or writes: the document's file when the
    // framework's open or save made the archive.
    QIODevice* GetFile() const { return m_pFile; }

    // A write that cannot be completed, or a failed read, marks the archive
    // failed instead of throwing, so that the document can report the file
    // as not saved or not opened; the device then holds the system's reason.
    void Write(const void* lpBuf, UINT nMax);
    UINT Read(void* lpBuf, UINT nMax);
    BOOL IsFailed() const { return m_bFailed; }
    // A load that found the file unfit for the document and took nothing
    // from it: the archive fails, and the open reports reason.
    void Refuse(const CString& reason) {
        m_bFailed = TRUE;
        m_strRefusal = reason;
    }
    // The reason given to Refuse; empty when the load was not refused.
    const CString& GetRefusal() const { return m_strRefusal; }

    CDocument* m_pDocument = nullptr;
    // The name of the file the framework opened or is saving.
    CString m_strFileName;

private:
    QIODevice* m_pFile;
    UINT m_nMode;
    BOOL m_bFailed = FALSE;
    CString m_strRefusal;
};
