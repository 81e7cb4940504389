// How a new point or shape gets its id: the map's count plus 1, which keeps
// ids dense while nothing is erased, else the drawing's random values.
#pragma once

#include <cstdint>
#include <iterator>
#include <stdexcept>

#include "drawing/drawing_rand.h"

template <class Map> uint32_t FreshId(const Map& map) {
    uint32_t id = static_cast<uint32_t>(map.size()) + 1;
    if (!map.contains(id))
        return id;
    // The generator yields only 0 to 32767; with all of those taken too it
    // would draw forever.
    if (map.size() > 32768 && std::distance(map.begin(), map.lower_bound(32768)) == 32768)
        throw std::length_error("no free id");
    do
        id = static_cast<uint32_t>(DrawingRand());
    while (map.contains(id));
    return id;
}
