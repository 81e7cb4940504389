#include "drawing/quillo_doc.h"

#include <new>

IMPLEMENT_DYNCREATE(CQuilloDoc, CDocument)

CQuilloDoc::~CQuilloDoc() {
    TxnClearStore(m_store);
}

BOOL CQuilloDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument())
        return FALSE;
    if (m_store != 0)
        TxnDestroyStore(m_store);
    m_store = TxnCreateStore(24);
    TxnBegin(m_store);
    void* block = TxnAlloc(sizeof(DrawingRoot), m_store);
    m_root = block ? new (block) DrawingRoot : nullptr;
    TxnCommit(m_store);
    // Undo must never remove the root, so its creation leaves the history.
    TxnFlushHistory(m_store);
    return TRUE;
}

void CQuilloDoc::Serialize(CArchive&) {}
