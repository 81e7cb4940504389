// Names of functions in the process's modules, from their symbol tables on
// disk, for backtraces written after a fault: plain system calls, no heap.
#pragma once

#include <cstddef>
#include <cstdint>

struct Module;

// Calls found(name, offset, arg) with the function of module that holds
// address (its mangled name, and address's distance from its start) and
// returns true; returns false when no symbol covers it. The name is valid
// only during the call.
bool FindFunction(const Module& module, uintptr_t address,
                  void (*found)(const char* name, uintptr_t offset, void* arg), void* arg);
