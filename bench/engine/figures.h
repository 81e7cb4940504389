// Figures one benchmark hands to the ones after it and to the summary.
#pragma once

#include "platform/os/vm.h"

// Cost of the bare fault, one for each way of keeping pages read-only
// (indexed by VirtualProtection): a fault whose handler only opens the page.
// Zero until that benchmark has run.
inline double g_floorNsPerPage[2] = {};

// Adds the cost per page, and its ratio to the floor of its way when known.
template <class State> void ReportPerPage(State& state, double nsPerPage, VirtualProtection way) {
    state.counters["ns_per_page"] = nsPerPage;
    if (const double floor = g_floorNsPerPage[int(way)]; floor > 0)
        state.counters["x_floor"] = nsPerPage / floor;
}

void RegisterCaptureBenchmarks();
void RegisterCodecBenchmarks();
