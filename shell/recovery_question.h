// The question asked at start when ended processes left recovery copies.
#pragma once

#include <span>

#include "drawing/recovery_folder.h"

enum class RecoveryAnswer {
    Recover, // open the listed drawings
    Discard, // delete their copies
    Later,   // keep the copies and ask at the next start
};

// Asks "Recover 1 drawing?" ("Recover 2 drawings?", ...) in a box owned by
// the main window, listing each drawing by its title and file and when it
// was last changed, and saying what Discard and Decide Later do with the
// copies; `waiting` more copies, not listed, are said to wait for the next
// start. Escape and the close button decide later. Precondition: listed is
// not empty.
RecoveryAnswer AskToRecover(std::span<const OrphanedCopy> listed, size_t waiting);
