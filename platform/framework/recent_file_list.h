// CRecentFileList: the most recently used files, newest first, kept in the
// profile and shown in the File menu in place of its placeholder item.
#pragma once

#include "platform/framework/cstring.h"

#include <vector>

class CCmdUI;

class CRecentFileList {
public:
    CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize);

    int GetCount() const { return int(m_files.size()); }
    const CString& operator[](int nIndex) const { return m_files.at(size_t(nIndex)); }

    // Puts the file first; the list is written to the profile at once, so
    // that a program that ends abnormally keeps it.
    void Add(LPCTSTR lpszPathName);
    void Remove(int nIndex);
    void ReadList();
    // Writes nothing when there is no real home (AfxUserConfigHome).
    void WriteList() const;

    // Replaces the placeholder item (pCmdUI's) by one item per file, or
    // restores it, disabled, when the list is empty.
    void UpdateMenu(CCmdUI* pCmdUI) const;

private:
    UINT m_nStart;
    CString m_strSection;
    CString m_strEntryFormat;
    int m_nSize;
    std::vector<CString> m_files;
};
