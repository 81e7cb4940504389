// Small stores for tests, made the way the programs make them.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/internal/store_table.h"
#include "engine/region.h"
#include "tests/engine/guarded.h"

// A new store holding one committed block of size bytes; the transaction
// that made it is flushed, as the document does with its drawing's creation.
inline uint8_t* CommittedBlock(StoreId store, uint32_t size) {
    uint8_t* block = nullptr;
    RunOrUnwind([&] {
        EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
        block = static_cast<uint8_t*>(TxnAlloc(size, store));
        EXPECT_TRUE(TxnSucceeded(TxnCommit(store)));
        EXPECT_TRUE(TxnSucceeded(TxnFlushHistory(store)));
    });
    return block;
}

// The open (or newest) transaction's record.
inline TxnRecord& FrontRecord(StoreId store) {
    return FindStore(store)->history.front();
}

inline uintptr_t PageOfPointer(const void* p) {
    return PageOf(reinterpret_cast<uintptr_t>(p));
}

// Every region that the store's records answer for: start -> size.
inline std::map<uintptr_t, uint32_t> AllRegions(StoreId store) {
    std::map<uintptr_t, uint32_t> all;
    const StoreRecord* s = FindStore(store);
    for (const auto* list : {&s->history, &s->redo, &s->archive})
        for (const TxnRecord& record : *list)
            all.insert(record.regions.begin(), record.regions.end());
    return all;
}

// Whether no page of the store's regions can be written: what every call
// leaves once no transaction is open.
inline bool AllPagesReadOnly(StoreId store) {
    for (const auto& [start, size] : AllRegions(store))
        for (uint32_t offset = 0; offset < size; offset += 4096)
            if (IsWritable(reinterpret_cast<void*>(start + offset)))
                return false;
    return true;
}

// The bytes of all of the store's regions, in address order.
inline std::vector<uint8_t> StoreBytes(StoreId store) {
    std::vector<uint8_t> bytes;
    for (const auto& [start, size] : AllRegions(store)) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(start);
        bytes.insert(bytes.end(), p, p + size);
    }
    return bytes;
}
