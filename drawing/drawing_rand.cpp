/*
 * The first call on a thread turns state 1 into 2745024 and returns its bits 16 to 30, which is
 * 41.
 */
#include "drawing/drawing_rand.h"

#include <cstdint>

int DrawingRand() {
    thread_local uint32_t state = 1;
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}
