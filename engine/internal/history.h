// History steps that commit needs from the history.
#pragma once

#include "engine/internal/store_table.h"

// Ends the undone transactions of a store whose new transaction is about to
// commit (it must still be open, so the heap changes are captured).
void DiscardRedo(StoreRecord& store);
