// DeltaEncode: the wide version where the processor runs it, chosen once.
#include "engine/internal/delta_format.h"
#include "engine/txn.h"

int DeltaEncode(const void* difference, void* out) {
    static const auto encode = DeltaWideAvailable() ? DeltaEncodeWide : DeltaEncodePortable;
    return encode(difference, out);
}
