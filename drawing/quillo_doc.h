// The document: one store per document holding its drawing. A drawing exists
// only in memory; files are written empty and read as nothing.
#pragma once

#include "drawing/drawing_root.h"
#include "engine/txn.h"
#include "platform/framework/document.h"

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

    StoreId m_store = 0;
    DrawingRoot* m_root = nullptr;
};
