// The stress commands: the same thousand generated shapes, as a thousand
// transactions or as one, to compare the two granularities.
#include "drawing/quillo_doc.h"
#include "view/quillo_view.h"
#include "view/random_shape.h"
#include "view/txn_scope.h"

namespace {

constexpr int kStressShapes = 1000;

} // namespace

void CQuilloView::OnStressManyTransactions() {
    CQuilloDoc* doc = GetDocument();
    if (!doc->m_root)
        return;
    for (int i = 0; i < kStressShapes; ++i) {
        TxnScope scope(doc->m_store);
        InsertRandomShape(doc->m_root);
    }
    Invalidate(TRUE);
}

void CQuilloView::OnStressOneTransaction() {
    CQuilloDoc* doc = GetDocument();
    if (!doc->m_root)
        return;
    TxnScope scope(doc->m_store);
    for (int i = 0; i < kStressShapes; ++i)
        InsertRandomShape(doc->m_root);
    Invalidate(TRUE);
}
