// DeltaEncode, DeltaEncodeChange and DeltaApply: the wide versions where the processor runs
// them, chosen once.
#include "engine/internal/delta_format.h"
#include "engine/txn.h"

int DeltaEncode(const void* difference, void* out) {
    static const auto encode = DeltaWideAvailable() ? DeltaEncodeWide : DeltaEncodePortable;
    return encode(difference, out);
}

int DeltaEncodeChange(const void* now, const void* before, void* out) {
    static const auto encode =
        DeltaWideAvailable() ? DeltaEncodeChangeWide : DeltaEncodeChangePortable;
    return encode(now, before, out);
}

int DeltaApply(void* page, const void* delta) {
    static const auto apply = DeltaWideAvailable() ? DeltaApplyWide : DeltaApplyPortable;
    return apply(page, delta);
}
