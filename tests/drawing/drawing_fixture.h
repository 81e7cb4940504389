// A drawing in a store of its own with a transaction open, as an insertion
// sees it; everything is cancelled and the store destroyed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <new>

#include "drawing/drawing_root.h"
#include "engine/txn.h"
#include "engine/txn_guard.h"

class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = TxnCreateStore(24);
        ASSERT_TRUE(TxnSucceeded(TxnBegin(store)));
        Change([&] { root = new (TxnAlloc(sizeof(DrawingRoot), store)) DrawingRoot; });
    }

    void TearDown() override {
        EXPECT_TRUE(TxnSucceeded(TxnCancel(store)));
        EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(store)));
    }

    template <class Body> void Change(Body&& body) { ASSERT_TRUE(RunOrUnwind(body)); }

    // A new empty shape, as the view inserts one.
    ShapeRecord* NewShape(uint32_t id) {
        ShapeRecord* shape = nullptr;
        Change([&] { shape = &root->shapes[id]; });
        return shape;
    }

    StoreId store = 0;
    DrawingRoot* root = nullptr;
};
