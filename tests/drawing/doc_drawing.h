// What the tests read of a document's drawing: its session's store and root,
// 0 and null for a document without a drawing.
#pragma once

#include "drawing/quillo_doc.h"

inline StoreId StoreOf(const CQuilloDoc* doc) {
    return doc->Session() ? doc->Session()->Store() : 0;
}

inline DrawingRoot* RootOf(CQuilloDoc* doc) {
    return doc->Session() ? doc->Session()->Root() : nullptr;
}

inline const DrawingRoot* RootOf(const CQuilloDoc* doc) {
    return doc->Session() ? doc->Session()->Root() : nullptr;
}
