// The history's rows against the journal they list: followed step by step
// they stay what listing the journal afresh gives, with the texts, costs and
// current row of its steps.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QGuiApplication>

#include <algorithm>
#include <vector>

#include "drawing/drawing_session.h"
#include "drawing/shape_driver.h"
#include "drawing/step_summary.h"
#include "engine/txn_guard.h"
#include "view/history_model.h"

namespace {

using Step = DrawingSession::Step;

struct RowView {
    QString text;
    QString cost;
    bool bold;
    bool greyed;
    bool selectable;
    friend bool operator==(const RowView&, const RowView&) = default;
};

std::ostream& operator<<(std::ostream& out, const RowView& row) {
    return out << row.text.toStdString() << " | " << row.cost.toStdString()
               << (row.bold ? " bold" : "") << (row.greyed ? " greyed" : "")
               << (row.selectable ? "" : " fixed");
}

std::vector<RowView> Rows(const HistoryModel& model) {
    std::vector<RowView> rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        const QModelIndex index = model.index(r);
        rows.push_back({index.data().toString(), index.data(HistoryModel::CostRole).toString(),
                        index.data(Qt::FontRole).value<QFont>().bold(),
                        index.data(Qt::ForegroundRole).isValid(),
                        bool(model.flags(index) & Qt::ItemIsSelectable)});
    }
    return rows;
}

// A new drawing's session, each step it accepts then told to the model.
class HistoryModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RunOrUnwind([&] { session = std::make_unique<DrawingSession>(); }));
        model = std::make_unique<HistoryModel>(*session, "New drawing");
        tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    void Follow(TxnResult result, Step step) {
        ASSERT_TRUE(TxnSucceeded(result));
        const std::vector<RowView> before = Rows(*model);
        std::vector<int> told; // rows the model said changed
        bool reset = false;
        auto changed = QObject::connect(model.get(), &QAbstractItemModel::dataChanged,
                                        [&](const QModelIndex& from, const QModelIndex& to) {
                                            for (int r = from.row(); r <= to.row(); ++r)
                                                told.push_back(r);
                                        });
        auto resets =
            QObject::connect(model.get(), &QAbstractItemModel::modelReset, [&] { reset = true; });
        model->Follow(step);
        if (publishEachStep)
            model->Publish();
        QObject::disconnect(changed);
        QObject::disconnect(resets);
        if (!publishEachStep)
            return;
        // Rows followed step by step equal the journal listed afresh.
        HistoryModel fresh(*session, "New drawing");
        const std::vector<RowView> after = Rows(*model);
        ASSERT_EQ(after, Rows(fresh));
        ASSERT_EQ(model->CurrentRow(), fresh.CurrentRow());
        // A list shows what changed only when told: every row that looks
        // different in place was named (whether a row can be chosen is
        // asked at the click).
        if (reset || before.size() != after.size())
            return;
        for (size_t r = 0; r < after.size(); ++r) {
            RowView was = before[r];
            was.selectable = after[r].selectable;
            if (!(was == after[r])) {
                EXPECT_NE(std::find(told.begin(), told.end(), int(r)), told.end()) << "row " << r;
            }
        }
    }
    void Begin() { Follow(session->Begin(), Step::Begun); }
    void Commit() { Follow(session->Commit(), Step::Committed); }
    void Cancel() { Follow(session->Cancel(), Step::Cancelled); }
    void Undo() { Follow(session->Undo(), Step::Undone); }
    void Redo() { Follow(session->Redo(), Step::Redone); }
    void Add(std::vector<int32_t> kinds) {
        ASSERT_TRUE(RunOrUnwind([&] {
            for (int32_t kind : kinds)
                InsertShape(session->Root(), &session->Journal(), kind);
        }));
    }
    void CommitShapes(std::vector<int32_t> kinds) {
        Begin();
        Add(kinds);
        Commit();
    }
    QString Text(int row) const { return model->index(row).data().toString(); }
    QString CostOf(TxnList list, uint32_t back) const {
        TxnCost cost{};
        EXPECT_TRUE(TxnSucceeded(TxnStepCost(session->Store(), list, back, &cost)));
        return QString::fromStdString(DescribeCost(cost));
    }

    bool publishEachStep = true;
    std::unique_ptr<DrawingSession> session;
    std::unique_ptr<HistoryModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(HistoryModelTest, RowsNameEachStepWithItsCostAndMarkWhereTheDrawingIs) {
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(Text(0), "New drawing");
    CommitShapes({2});
    const int32_t first = session->UndoNumber();
    CommitShapes({0, 0, 1});
    CommitShapes({3});
    Undo();
    Undo();
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_EQ(model->CurrentRow(), 1);
    const std::vector<RowView> expected = {
        {"New drawing", "", false, false, true},
        {QString("Txn %1: 1 rectangle").arg(first), CostOf(TxnList::Undo, 0), true, false, true},
        {QString("Txn %1: 3 shapes: 2 lines, 1 freehand").arg(first + 1), CostOf(TxnList::Redo, 0),
         false, true, true},
        {QString("Txn %1: 1 circle").arg(first + 2), CostOf(TxnList::Redo, 1), false, true, true},
    };
    EXPECT_EQ(Rows(*model), expected);
    EXPECT_EQ(model->StepsTo(0), -1);
    EXPECT_EQ(model->StepsTo(3), 2);
    EXPECT_EQ(model->StepsTo(1), 0);
}

TEST_F(HistoryModelTest, OpenTransactionIsALastRowThatTellsWhatItHoldsSoFar) {
    CommitShapes({4});
    CommitShapes({4});
    Undo();
    Begin();
    ASSERT_EQ(model->rowCount(), 4);
    const int32_t open = session->OpenNumber();
    EXPECT_EQ(Text(3), QString("Txn %1 (open): no change").arg(open));
    Add({2, 2});
    model->RefreshOpenRow();
    model->Publish();
    EXPECT_EQ(Text(3), QString("Txn %1 (open): 2 rectangles").arg(open));
    // Nothing can be chosen while it is open, as Undo and Redo cannot.
    for (int row = 0; row < 4; ++row) {
        EXPECT_FALSE(model->flags(model->index(row)) & Qt::ItemIsSelectable) << row;
        EXPECT_EQ(model->StepsTo(row), 0) << row;
    }
    Cancel();
    EXPECT_EQ(model->rowCount(), 3);
    Begin();
    Add({1});
    Commit(); // the redo row goes, the open row becomes the step
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(Text(2), QString("Txn %1: 1 freehand").arg(session->UndoNumber()));
    EXPECT_EQ(model->CurrentRow(), 2);
}

// A command's thousand steps reach the views as one insertion; rows that
// go are told at once, so no view asks for a row that is not there.
TEST_F(HistoryModelTest, StepsArePublishedTogetherAndRowsThatGoAtOnce) {
    CommitShapes({0});
    int insertions = 0, inserted = 0, removals = 0;
    QObject::connect(model.get(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) {
                         ++insertions;
                         inserted += last - first + 1;
                     });
    QObject::connect(model.get(), &QAbstractItemModel::rowsRemoved, [&] { ++removals; });
    publishEachStep = false;
    for (int32_t kind : {1, 2, 3, 4})
        CommitShapes({kind});
    Begin();
    EXPECT_EQ(model->rowCount(), 2) << "nothing published yet";
    model->Publish();
    EXPECT_EQ(insertions, 1);
    EXPECT_EQ(inserted, 5); // four steps and the open transaction
    EXPECT_EQ(Rows(*model), Rows(HistoryModel(*session, "New drawing")));

    Cancel();
    EXPECT_EQ(removals, 1);
    EXPECT_EQ(model->rowCount(), 6);
    Undo();
    Undo();
    CommitShapes({0}); // the two redo rows go, one comes back
    EXPECT_EQ(removals, 2);
    EXPECT_EQ(model->rowCount(), 5);
    model->Publish();
    EXPECT_EQ(Rows(*model), Rows(HistoryModel(*session, "New drawing")));
    EXPECT_EQ(model->CurrentRow(), 4);
}

TEST_F(HistoryModelTest, RowsMissingFromTheJournalAreListedAgain) {
    CommitShapes({0});
    // A step the model was not told of, then one it was.
    ASSERT_TRUE(TxnSucceeded(session->Undo()));
    Redo();
    CommitShapes({1});
    ASSERT_TRUE(TxnSucceeded(session->Flush()));
    model->Follow(Step::Flushed);
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->CurrentRow(), 0);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
