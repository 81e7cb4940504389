#include "engine/internal/delta_format.h"
int DeltaApplyWide(void* page, const void* delta) {
    return DeltaApplyPortable(page, delta);
}
