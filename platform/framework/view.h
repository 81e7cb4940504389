// CView: a window that shows a document, paints it and prints it.
#pragma once

#include "platform/framework/wnd.h"

class CDC;
class CDocument;
struct CPrintInfo;
class QPrinter;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)

public:
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnInitialUpdate();
    // The default repaints the whole client area.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);

    // Printing: OnFilePrint runs OnPreparePrinting, OnBeginPrinting, then
    // OnPrepareDC and OnPrint per page, then OnEndPrinting.
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    // The print dialog, unless the job is direct or a preview; FALSE when
    // the user cancelled.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);

    // File > Print (and Print Direct, 57608, without the dialog), Preview.
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintPreview();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    // Creates the view's window as pane nID of pParentWnd, showing the
    // context's document.
    virtual BOOL Create(CWnd* pParentWnd, UINT nID, CCreateContext* pContext);

    afx_msg void OnPaint() override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    // The focused view becomes its frame's active view.
    afx_msg void OnSetFocus() override;
    afx_msg void OnDestroy() override;

protected:
    CView() = default;
    void PostNcDestroy() override;

    afx_msg BOOL OnNextPaneCmd(UINT nID);
    afx_msg void OnUpdateNextPaneMenu(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    friend class CDocument;
    void PrintPages(QPrinter* pPrinter, CPrintInfo* pInfo);
    CDocument* m_pDocument = nullptr;
};
