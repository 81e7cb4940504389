// CPrintInfo: the state of one print job or print preview.
#pragma once

#include "platform/framework/geometry.h"

class QPrinter;

struct CPrintInfo {
    // Pages are numbered from 1; a maximum of 0xFFFF means the view has not
    // said how many pages there are, and one page is printed.
    void SetMaxPage(UINT nMaxPage) { m_nMaxPage = nMaxPage; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    UINT GetFromPage() const { return m_nFromPage ? m_nFromPage : m_nMinPage; }
    UINT GetToPage() const { return m_nToPage ? m_nToPage : m_nMaxPage; }

    QPrinter* m_pPrinter = nullptr; // the printer; a preview takes its pages from it
    BOOL m_bDirect = FALSE;         // print without asking (File > Print Direct, /p)
    BOOL m_bPreview = FALSE;
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    CRect m_rectDraw;     // the page's printable area, in device pixels
    UINT m_nFromPage = 0; // the range the print dialog chose; 0 = all
    UINT m_nToPage = 0;

private:
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF;
};
