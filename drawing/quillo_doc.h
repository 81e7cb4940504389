// The document: one store per document holding its drawing. A drawing exists
// only in memory; files are written empty and read as nothing.
#pragma once

#include "drawing/drawing_root.h"
#include "engine/txn.h"
#include "platform/framework/document.h"
#include "platform/framework/message_map.h"

class CQuilloDoc : public CDocument {
    DECLARE_DYNCREATE(CQuilloDoc)

public:
    CQuilloDoc() = default;
    // Gives the store's memory back; a store with a transaction open stays.
    ~CQuilloDoc() override;

    // A new empty drawing in a new store. Its writes need the caller's fault
    // guard, as every store write does.
    BOOL OnNewDocument() override;
    void Serialize(CArchive& ar) override;

    // A document without a drawing (m_store 0) is one whose content came from
    // Open: it shows nothing and its transaction commands stay disabled.
    StoreId m_store = 0;
    DrawingRoot* m_root = nullptr;

protected:
    // Transaction commands: each acts on m_store and repaints every view
    // when the engine accepted it; a refusal changes nothing and says nothing.
    afx_msg void OnEditUndo();
    afx_msg void OnEditRedo();
    afx_msg void OnOpenLongTransaction();
    afx_msg void OnCommitTransaction();
    afx_msg void OnCancelTransaction();
    // Undo and Redo name the transaction they would act on, and only while
    // none is open; Open Long only while none is; Commit and Cancel only
    // while one is.
    afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditRedo(CCmdUI* pCmdUI);
    afx_msg void OnUpdateOpenLongTransaction(CCmdUI* pCmdUI);
    afx_msg void OnUpdateCommitCancel(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()

private:
    bool IsTxnOpen() const { return TxnOpenNumber(m_store) != 0; }
    void UpdateAllViewsIf(TxnResult result);
};
