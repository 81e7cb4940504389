// Exit through File > Exit and the real message loop shuts the engine down.
// Each case runs in a process of its own, since the loop ends only once.
#include "drawing/quillo_doc.h"
#include "engine/txn.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/standard_ids.h"
#include "tests/drawing/doc_drawing.h"
#include "tests/shell/started_app.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Starts the program, lets prepare act inside the running loop, exits from
// the File menu and ends the process with 0 when holds() is true afterwards.
template <class Prepare, class Holds> void ExitThroughTheMenu(Prepare prepare, Holds holds) {
    if (!StartApp())
        std::_Exit(2);
    QTimer::singleShot(0, [&] {
        prepare();
        MainFrame()->PostMessage(WM_COMMAND, ID_APP_EXIT);
    });
    const int code = theApp.Run();
    std::_Exit(code == 0 && holds() ? 0 : 1);
}

// A store with one committed transaction that allocated from its heap.
StoreId StoreWithHistory() {
    const StoreId store = TxnCreateStore(24);
    EXPECT_TRUE(TxnSucceeded(TxnBegin(store)));
    TxnAlloc(64, store);
    EXPECT_TRUE(TxnSucceeded(TxnCommit(store)));
    return store;
}

// A released store has given back its history and its heap.
TEST(Exit, WithoutAnOpenTransactionEveryStoreIsReleased) {
    StoreId store = 0;
    EXPECT_EXIT(ExitThroughTheMenu(
                    [&] {
                        store = StoreWithHistory();
                        if (TxnUndoNumber(store) == 0 || TxnFreeBytes(store) <= 0)
                            std::_Exit(3);
                    },
                    [&] { return TxnUndoNumber(store) == 0 && TxnFreeBytes(store) <= 0; }),
                ::testing::ExitedWithCode(0), "");
}

TEST(Exit, WithAnOpenTransactionNothingIsReleasedAndTheProgramStillEnds) {
    StoreId committed = 0, open = 0;
    int32_t undoNumber = 0;
    EXPECT_EXIT(ExitThroughTheMenu(
                    [&] {
                        committed = StoreWithHistory();
                        undoNumber = TxnUndoNumber(committed);
                        open = TxnCreateStore(24);
                        EXPECT_TRUE(TxnSucceeded(TxnBegin(open)));
                    },
                    [&] {
                        return undoNumber != 0 && TxnUndoNumber(committed) == undoNumber &&
                               TxnOpenNumber(open) != 0;
                    }),
                ::testing::ExitedWithCode(0), "");
}

// A command run from the loop writes a new store just as start-up did.
TEST(Exit, NewFromTheRunningLoopGetsItsDrawingInsideTheGuard) {
    bool drawn = false;
    EXPECT_EXIT(ExitThroughTheMenu(
                    [&] {
                        const StoreId before = StoreOf(ActiveDoc());
                        MainFrame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
                        CQuilloDoc* doc = ActiveDoc();
                        drawn = StoreOf(doc) != before && RootOf(doc) != nullptr;
                    },
                    [&] { return drawn; }),
                ::testing::ExitedWithCode(0), "");
}

} // namespace
