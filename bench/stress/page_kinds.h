// What the pages a one-shape transaction captured hold: the drawing's root
// record, the records the step made, records made by earlier steps, or only
// the store heap's own bookkeeping (its header page, free chunks).
#pragma once

#include "drawing/drawing_root.h"

#include <cstdint>
#include <map>
#include <vector>

struct PageKinds {
    double root = 0;
    double newRecords = 0;
    double olderRecords = 0;
    double heapOnly = 0;
};

// Pages per step of each kind. pagesByTxn lists each transaction's captured
// pages, in ascending transaction number; on a new drawing the k-th of them
// (from 0) made shape k + 1. A page counts once, as the first of the kinds
// above that it holds.
PageKinds ClassifyStepPages(const DrawingRoot& root,
                            const std::map<int32_t, std::vector<uintptr_t>>& pagesByTxn);
