// CQuilloView: one document's drawing on screen and on paper, the Draw
// Objects switch, the choice of shape kind and the status text.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/framework/view.h"

class CQuilloDoc;
class HistoryModel;
class DrawingSession;

class CQuilloView : public CView {
    DECLARE_DYNCREATE(CQuilloView)

public:
    ~CQuilloView() override;

    CQuilloDoc* GetDocument() const;

    // The rows of the History panel for the document's drawing: made at the
    // first call, following every step of the document's session from then
    // on, and listed afresh once the document holds another session. Null
    // for a document without a drawing.
    HistoryModel* History();
    // Drops the rows: the document's steps are no longer followed.
    void ReleaseHistory();

    // Paints every shape in ascending id order through its kind; a printing
    // dc draws five times larger. Nothing while Draw Objects is off.
    void OnDraw(CDC* pDC) override;
    // The framework's print dialog; one page.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;

    int32_t m_kind = 0; // kind index of the next insertion, 0 to 4
    bool m_drawObjects = true;
    int32_t m_mouseTxn = 0;    // transaction the current gesture began, 0 = none
    uint32_t m_inputShape = 0; // shape the current gesture builds, 0 = none

protected:
    CQuilloView() = default;

    afx_msg void OnDrawObjects();
    afx_msg void OnUpdateDrawObjects(CCmdUI* pCmdUI);
    afx_msg void OnInsertKind(UINT nID);
    // Checks the current kind and, as a side effect of every update, shows
    // the drawing's size and heap state in the status bar.
    afx_msg void OnUpdateInsertKind(CCmdUI* pCmdUI);

    // A gesture (press, moves with the button held, release) builds one
    // shape of the kind current at the press. It is a transaction of its
    // own unless one is open already, which it then joins.
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point) override;
    afx_msg void OnMouseMove(UINT nFlags, CPoint point) override;
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point) override;

    // 1000 generated shapes, as 1000 transactions or as one; inside an open
    // transaction both join it.
    afx_msg void OnStressManyTransactions();
    afx_msg void OnStressOneTransaction();

    DECLARE_MESSAGE_MAP()

private:
    // Begins the gesture's own transaction; false when the engine refused.
    bool BeginGesture(DrawingSession& session);
    void ShowStatusText();

    std::unique_ptr<HistoryModel> m_history;
};
