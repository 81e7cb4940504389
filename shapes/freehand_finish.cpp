#include <cstdint>
#include <vector>

#include "shapes/double_point.h"
#include "shapes/kinds.h"
#include "shapes/polyline_simplifier.h"

namespace {

// Squared device units: a vertex stays only if it lies more than about 2.24
// units from the chord it would otherwise be replaced by.
constexpr double kFreehandTolerance = 5.0;

} // namespace

void FreehandFinish(IPointStore* store, PointIdList* list) {
    uint32_t n = list->count;
    // A click without movement stays one point, drawn as a pixel.
    if (n < 2)
        return;
    std::vector<DoublePoint> work(n);
    for (uint32_t p = 0; p < n; ++p) {
        const POINT* point = store->GetPoint(list->ids[p]);
        work[p] = {double(point->x), double(point->y)};
    }
    CPolylineSimplifier simplifier;
    simplifier.SetTolerance(kFreehandTolerance);
    simplifier.SetPoints(int(n), work.data());
    simplifier.Simplify();
    uint32_t k = uint32_t(simplifier.CopyResult());
    for (uint32_t p = 0; p < k; ++p) {
        POINT point{LONG(work[p].x), LONG(work[p].y)};
        store->SetPoint(list->ids[p], &point);
    }
    for (uint32_t p = k; p < n; ++p)
        store->ErasePoint(list->ids[p]);
    store->ResizePointIds(k);
}
