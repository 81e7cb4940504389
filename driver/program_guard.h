// The guard that the driver runs the program's code under, and what it saw.
#pragma once

#include <cstdint>
#include <functional>

// Runs body as the program's entry points run their calls: every fault on
// this thread is offered to TxnFaultFilter first, so store writes are
// captured. A fault that the engine passes on goes on to the system and ends
// the process, as in Quillo: nothing outside guards the driver's calls.
void RunOrDie(const std::function<void()>& body);

// Pages captured under RunOrDie since the process started (one resumed fault
// each), and the time spent inside TxnFaultFilter for them.
int64_t CapturedPages();
double SecondsInFaultFilter();

// While set, called with the page address of every page captured under
// RunOrDie, from inside the fault's filter.
using CaptureTap = std::function<void(uintptr_t page)>;
void SetCaptureTap(CaptureTap tap);
