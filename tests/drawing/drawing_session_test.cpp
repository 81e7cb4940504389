// The session as its users see it: the steps it takes and tells of, the
// scope that owns at most one transaction, and what becomes of its store at
// the end.
#include "drawing/drawing_session.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/txn_guard.h"

namespace {

using Step = DrawingSession::Step;

// Gives each test a new session and a listener that records its steps. The listener is set once
// the session exists, so a test's record starts empty.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RunOrUnwind([&] { session = std::make_unique<DrawingSession>(); }));
        session->SetStepListener([&](Step step) {
            heard.push_back({step, session->Journal().UndoSteps(), session->OpenNumber()});
        });
    }
    // A session that ends with a transaction open leaves its store behind, so a test may stop with
    // one open and have it cancelled here.
    void TearDown() override {
        if (session && session->InTransaction()) {
            EXPECT_TRUE(TxnSucceeded(session->Cancel()));
        }
    }

    // One shape changed in the open transaction, told to the journal.
    void Change() {
        // Count plus one is a free id as long as shapes are only added, which holds in these
        // tests. The journal is told before the shape is made, because it has to note what was
        // there before the change.
        ASSERT_TRUE(RunOrUnwind([&] {
            const uint32_t id = uint32_t(session->Root()->shapes.size()) + 1;
            session->Journal().TouchShape(id);
            session->Root()->shapes[id].kind = 2;
        }));
    }

    // What the listener saw: the step, and the journal and the engine as
    // they stood when it was told.
    struct Heard {
        Step step;
        size_t undoSteps;
        int32_t open;
        bool operator==(const Heard&) const = default;
    };
    // Declared before the session and so destroyed after it: the listener writes here for as long
    // as the session can call it.
    std::vector<Heard> heard;
    std::unique_ptr<DrawingSession> session;
};

// Each accepted step is told once, after the journal follows it; a refused
// one changes nothing and is not told.
TEST_F(SessionTest, EachAcceptedStepIsToldOnceTheJournalFollowsIt) {
    // The open numbers are read right after each Begin, since they are the engine's to choose; the
    // expected list below is built from them.
    ASSERT_TRUE(TxnSucceeded(session->Begin()));
    const int32_t first = session->OpenNumber();
    Change();
    ASSERT_TRUE(TxnSucceeded(session->Commit()));
    ASSERT_TRUE(TxnSucceeded(session->Begin()));
    const int32_t second = session->OpenNumber();
    Change();
    ASSERT_TRUE(TxnSucceeded(session->Cancel()));
    ASSERT_TRUE(TxnSucceeded(session->Undo()));
    ASSERT_TRUE(TxnSucceeded(session->Redo()));
    ASSERT_TRUE(TxnSucceeded(session->Flush()));
    // The undo count goes to 1 with the commit, stays there through the cancelled transaction,
    // falls to 0 with Undo, returns to 1 with Redo and ends at 0 because Flush forgets the step.
    // The open number is 0 in every entry but the two Begun ones.
    EXPECT_EQ(heard, (std::vector<Heard>{{Step::Begun, 0, first},
                                         {Step::Committed, 1, 0},
                                         {Step::Begun, 1, second},
                                         {Step::Cancelled, 1, 0},
                                         {Step::Undone, 0, 0},
                                         {Step::Redone, 1, 0},
                                         {Step::Flushed, 0, 0}}));

    // From here on only refusals should follow. No transaction is open, Flush emptied the undo
    // list and Redo had already used up the redo list, so all four calls below have nothing to
    // work on.
    heard.clear();
    struct Refusal {
        TxnResult (DrawingSession::*step)();
        int32_t code;
    };
    for (const Refusal& r : {Refusal{&DrawingSession::Commit, TxnErrNotInTransaction},
                             Refusal{&DrawingSession::Cancel, TxnErrNotInTransaction},
                             Refusal{&DrawingSession::Undo, TxnErrNothingToDo},
                             Refusal{&DrawingSession::Redo, TxnErrNothingToDo}})
        EXPECT_EQ(((*session).*r.step)().code, r.code);
    ASSERT_TRUE(TxnSucceeded(session->Begin()));
    // The Begin just above was accepted and told, so its entry is dropped before the calls that an
    // open transaction must refuse.
    heard.clear();
    for (auto step : {&DrawingSession::Begin, &DrawingSession::Undo, &DrawingSession::Redo,
                      &DrawingSession::Flush})
        EXPECT_EQ(((*session).*step)().code, TxnErrInTransaction);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(session->Journal().Follows());
}

TEST_F(SessionTest, UndoAndRedoAreOfferedOnlyWithAStepAndNoTransactionOpen) {
    EXPECT_FALSE(session->CanUndo());
    ASSERT_TRUE(TxnSucceeded(session->Begin()));
    Change();
    ASSERT_TRUE(TxnSucceeded(session->Commit()));
    EXPECT_TRUE(session->CanUndo());
    ASSERT_TRUE(TxnSucceeded(session->Undo()));
    EXPECT_TRUE(session->CanRedo());
    ASSERT_TRUE(TxnSucceeded(session->Begin()));
    // Opening a transaction is enough to withdraw the offer, before anything in it is changed or
    // committed.
    EXPECT_FALSE(session->CanRedo());
    EXPECT_FALSE(session->CanUndo());
}

TEST_F(SessionTest, ScopeEndsWhatItBeganByCommitOrCancel) {
    // The commit round runs first, so the cancel round starts with a step on the undo list and
    // shows that cancelling leaves that step's number and the count of 1 as they were.
    for (bool cancelAtEnd : {false, true}) {
        SCOPED_TRACE(cancelAtEnd);
        const int32_t undoBefore = session->UndoNumber();
        const size_t stepsBefore = session->Journal().UndoSteps();
        int32_t began = 0;
        {
            // The inner block is what ends the transaction: the scope acts in its destructor, so
            // the checks have to come after the closing brace.
            DrawingSession::Scope scope(*session, cancelAtEnd);
            began = session->OpenNumber();
            EXPECT_NE(began, 0);
            Change();
        }
        EXPECT_EQ(session->OpenNumber(), 0);
        EXPECT_EQ(session->UndoNumber(), cancelAtEnd ? undoBefore : began);
        EXPECT_EQ(session->Journal().UndoSteps(), stepsBefore + (cancelAtEnd ? 0 : 1));
    }
    EXPECT_TRUE(session->Journal().Follows());
}

// A scope that finds a transaction open does not own it, so even its request to cancel at the end
// has no effect.
TEST_F(SessionTest, ScopeJoinsAnOpenTransactionAndLeavesItOpen) {
    ASSERT_TRUE(TxnSucceeded(session->Begin()));
    const int32_t open = session->OpenNumber();
    { DrawingSession::Scope scope(*session, true); }
    EXPECT_EQ(session->OpenNumber(), open);
}

TEST_F(SessionTest, AnExceptionCommitsTheScopesWorkAndGoesOn) {
    int32_t began = 0;
    EXPECT_THROW(
        {
            DrawingSession::Scope scope(*session);
            began = session->OpenNumber();
            throw std::runtime_error("kind failed");
        },
        std::runtime_error);
    // The scope's destructor ran while the exception passed through. Nothing was changed in the
    // transaction, yet it was committed and its number heads the undo list: an empty commit is a
    // step too.
    EXPECT_EQ(session->OpenNumber(), 0);
    EXPECT_EQ(session->UndoNumber(), began);
}

TEST_F(SessionTest, AScopesTransactionEndedByAnotherStopsTheProgram) {
    // The statement runs in a child process, so this test's own session never sees the commit.
    // That commit succeeds; the process dies when the scope ends and finds its transaction gone.
    // The empty pattern accepts whatever is printed.
    EXPECT_DEATH(
        {
            DrawingSession::Scope scope(*session);
            EXPECT_TRUE(TxnSucceeded(session->Commit()));
        },
        "");
}

// The end of a session: its store destroyed, or emptied and kept by Close;
// with a transaction open, left as it is either way.
TEST_F(SessionTest, EndingTheSessionEndsItsStoreUnlessATransactionIsOpen) {
    struct Case {
        bool close;
        bool open;
    };
    for (const Case c :
         {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "close " << c.close << ", open " << c.open);
        std::unique_ptr<DrawingSession> ending;
        ASSERT_TRUE(RunOrUnwind([&] { ending = std::make_unique<DrawingSession>(); }));
        // Both are taken while the session still has them, because Close sets its store to 0 and
        // its root to null, and the checks after the end need the old ones.
        const StoreId store = ending->Store();
        DrawingRoot* root = ending->Root();
        if (c.open) {
            ASSERT_TRUE(TxnSucceeded(ending->Begin()));
        }
        if (c.close) {
            ending->Close();
            EXPECT_EQ(ending->Root(), nullptr);
            EXPECT_EQ(ending->Store(), 0);
            EXPECT_EQ(ending->Undo().code, TxnErrNoStore);
        }
        // Destroying a closed session must not touch the store again, or the kept store could not
        // be destroyed by hand below.
        ending.reset();
        // The transaction outlives the session and is still reachable by the store's id, so the
        // test has to cancel it and destroy the store itself.
        if (c.open) {
            EXPECT_NE(TxnOpenNumber(store), 0);
            EXPECT_TRUE(root->shapes.empty()) << "the drawing is still there";
            EXPECT_TRUE(TxnSucceeded(TxnCancel(store)));
            EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(store)));
        } else if (c.close) {
            EXPECT_EQ(TxnFreeChunks(store), 0) << "no heap left";
            EXPECT_TRUE(TxnSucceeded(TxnDestroyStore(store))) << "the store itself stays";
        } else {
            // The id no longer names a store once the session has destroyed it, so even Begin is
            // refused.
            EXPECT_EQ(TxnBegin(store).code, TxnErrNoStore);
        }
    }
}

} // namespace
