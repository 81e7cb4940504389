// Before images: alive exactly while their transaction is open, and their
// memory given back to the system once it ends.
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/platform_probe.h"
#include "tests/engine/store_fixture.h"
#include "tests/platform/resident_pages.h"

namespace {

constexpr uint32_t kPages = 4096; // 16 MiB of before images

TEST(BeforeImages, GoBackToTheSystemWhenTheirTransactionEnds) {
    for (TxnResult (*end)(StoreId) : {TxnCommit, TxnCancel}) {
        SCOPED_TRACE(end == TxnCommit ? "commit" : "cancel");
        const int live = LiveImages();
        const StoreId store = TxnCreateStore(24);
        uint8_t* block = CommittedBlock(store, kPages * 4096);
        std::vector<const void*> images;
        ASSERT_TRUE(Guarded([&] {
            TxnBegin(store);
            for (uint32_t k = 0; k < kPages; ++k)
                Poke<uint8_t>(block + 4096 * k, 1);
            for (const auto& [page, image] : FrontRecord(store).pages)
                images.push_back(image);
            EXPECT_EQ(LiveImages(), live + int(images.size()));
            EXPECT_EQ(TxnSucceeded(end(store)), true);
        }));
        EXPECT_EQ(LiveImages(), live);
        // A small reserve of free images may stay, for the next transaction.
        EXPECT_LE(Resident(images), images.size() / 8);
        TxnDestroyStore(store);
        EXPECT_EQ(Resident(images), 0u);
    }
}

} // namespace
