// The program's half of the plug-in contract: the process-wide table of shape
// kinds that the library fills once at start-up and every view reads.
#pragma once

#include <cstdint>

#include "shapes/contract.h"

// Copies the record under the number of kinds registered before, taken as
// one byte, and returns that number. The record need not outlive the call.
int RegisterShapeKind(ShapeKind* kind);

// The kind registered under the low byte of a shape's kind field, or null.
const ShapeKind* FindShapeKind(int32_t kind);

// A shape whose kind is not registered is neither fed nor drawn.
inline bool IsShapeKindRegistered(int32_t kind) {
    return FindShapeKind(kind) != nullptr;
}
