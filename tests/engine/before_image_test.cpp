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
        ASSERT_TRUE(RunOrUnwind([&] {
            EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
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
        // A smaller one for the next store, and none after shutdown.
        EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(store)));
        EXPECT_LE(Resident(images), images.size() / 16);
        ASSERT_TRUE(TxnSucceeded(TxnShutdown()));
        EXPECT_EQ(Resident(images), 0u);
    }
}

// The images of a transaction somewhat bigger than the common ones stay
// ready while transactions of that size go on, and go back once smaller ones
// follow.
TEST(BeforeImages, TheReserveFollowsRecentTransactions) {
    constexpr uint32_t kRecent = 400;
    const StoreId store = TxnCreateStore(24);
    uint8_t* block = CommittedBlock(store, kRecent * 4096);
    auto write = [&](uint32_t pages, std::vector<const void*>* images) {
        ASSERT_TRUE(RunOrUnwind([&] {
            EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
            for (uint32_t k = 0; k < pages; ++k)
                Poke<uint8_t>(block + 4096 * k, uint8_t(k));
            if (images)
                for (const auto& [page, image] : FrontRecord(store).pages)
                    images->push_back(image);
            EXPECT_TRUE(TxnSucceeded(TxnCommit(store)));
        }));
    };
    std::vector<const void*> images;
    write(kRecent, &images);
    ASSERT_EQ(images.size(), kRecent);
    EXPECT_EQ(Resident(images), size_t(kRecent));
    for (int k = 0; k < 20; ++k)
        write(2, nullptr);
    EXPECT_LE(Resident(images), size_t(256));
    EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(store)));
}

} // namespace
