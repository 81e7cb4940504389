// How many free before images keep their memory between transactions.
#pragma once

#include <cstddef>

// Ends a transaction that held `images` snapshots: the free ones keep
// their memory up to a reserve that follows the sizes of recent
// transactions, between a floor for the common small one and a bound that
// keeps a big transaction from leaving its images resident.
void TrimImagesAfterTransaction(size_t images);

// A store's end: only the floor stays, ready for the next store's first
// transactions.
void TrimImagesAfterStore();

// Shutdown: no free image keeps memory.
void TrimAllImages();
