/*
 * Sorts the pages each transaction recorded by what lies on them and averages the counts per
 * transaction. It works from the addresses of live records, so the drawing must still hold the
 * shapes those transactions made.
 */
#include "bench/stress/page_kinds.h"

#include "bench/stress/figures.h"

#include <set>

namespace {

constexpr uintptr_t kPage = 4096;
// A block of the store heap starts with its 4-byte size word.
constexpr uintptr_t kSizeWord = 4;

using PageSet = std::set<uintptr_t>;

void AddRange(PageSet& pages, uintptr_t start, uintptr_t end) {
    // Rounding start down catches a range that straddles a boundary: 4090 to 4100 gives pages 0
    // and 4096. The end is exclusive.
    for (uintptr_t p = start & ~(kPage - 1); p < end; p += kPage)
        pages.insert(p);
}

template <class Value> void AddNode(PageSet& pages, const Value& value) {
    const auto at = reinterpret_cast<uintptr_t>(&value);
    AddRange(pages, at - kMapNodeLinks - kSizeWord, at + sizeof(Value));
}

// The pages of shape id's node, its point-id array and its points' nodes.
PageSet RecordPages(const DrawingRoot& root, uint32_t id) {
    PageSet pages;
    const ShapeRecord& shape = root.shapes.at(id);
    AddNode(pages, shape);
    const auto ids = reinterpret_cast<uintptr_t>(shape.pointIds.data());
    AddRange(pages, ids - kSizeWord, ids + shape.pointIds.capacity() * sizeof(uint32_t));
    for (uint32_t pointId : shape.pointIds)
        AddNode(pages, root.points.at(pointId));
    return pages;
}

} // namespace

PageKinds ClassifyStepPages(const DrawingRoot& root,
                            const std::map<int32_t, std::vector<uintptr_t>>& pagesByTxn) {
    PageKinds kinds;
    const uintptr_t rootPage = reinterpret_cast<uintptr_t>(&root) & ~(kPage - 1);
    PageSet older;
    // Pairs transactions in ascending number with shape ids from 1, so each must have made exactly
    // one shape, in that order.
    uint32_t id = 1;
    for (const auto& [txn, pages] : pagesByTxn) {
        const PageSet made = RecordPages(root, id++);
        for (uintptr_t page : pages) {
            // The first match wins, so a page holding both new and older records counts once, as
            // new.
            if (page == rootPage)
                ++kinds.root;
            else if (made.contains(page))
                ++kinds.newRecords;
            else if (older.contains(page))
                ++kinds.olderRecords;
            else
                ++kinds.heapOnly;
        }
        // Joins the older set only after the step's pages are counted, so its own records are not
        // taken for earlier ones.
        older.insert(made.begin(), made.end());
    }
    const double steps = double(pagesByTxn.size());
    kinds.root /= steps;
    kinds.newRecords /= steps;
    kinds.olderRecords /= steps;
    kinds.heapOnly /= steps;
    return kinds;
}
