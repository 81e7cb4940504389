// CView: a window that shows a document.
#pragma once

#include "platform/framework/cmd_target.h"

class CDocument;

class CView : public CCmdTarget {
    DECLARE_DYNAMIC(CView)

public:
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);

protected:
    CView() = default;

private:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};
