// Figures one benchmark hands to the ones after it and to the summary.
#pragma once

// Cost of the bare fault: a SIGSEGV whose handler only opens the page.
// Zero until that benchmark has run.
inline double g_floorNsPerPage = 0;

// Adds the cost per page, and its ratio to the floor when known.
template <class State> void ReportPerPage(State& state, double nsPerPage) {
    state.counters["ns_per_page"] = nsPerPage;
    if (g_floorNsPerPage > 0)
        state.counters["x_floor"] = nsPerPage / g_floorNsPerPage;
}

void RegisterCaptureBenchmarks();
void RegisterCodecBenchmarks();
