// History steps that commit needs from the history.
#pragma once

#include "engine/internal/store_table.h"

// Ends the undone transactions of a store whose new transaction is about to
// commit (it must still be open, so the heap changes are captured).
void DiscardRedo(StoreRecord& store);

// Makes the pages of the record named by store.unsealed read-only again;
// raises text when the system refuses.
void Seal(StoreRecord& store, const char* text);
