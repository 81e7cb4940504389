// The History panel beside the stress commands, in one run: what it adds to
// the 1000-transaction command on a drawing that has 10,000 steps already
// (its rows appended one a step, the list laid out and painted once
// afterwards), and a click on a row 1000 steps back against the same 1000
// Undo commands with the panel hidden. Each timed command runs until the
// program waits again, the list and the view painted; the view draws no
// shapes (Draw Objects off), so that the panel's share is not hidden behind
// the drawing's repaint.
#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QDockWidget>
#include <QEventLoop>
#include <QListView>
#include <QMainWindow>
#include <QTest>

#include "bench/stress/figures.h"
#include "bench/stress/offscreen_program.h"
#include "platform/framework/standard_ids.h"
#include "shell/resource_ids.h"
#include "view/history_model.h"
#include "view/history_panel.h"
#include "view/view_command_ids.h"

namespace {

constexpr int kStepsBefore = 10000;

HistoryPanel* Panel() {
    return static_cast<HistoryPanel*>(
        MainWindow()->findChild<QDockWidget*>(QStringLiteral("HistoryPanel")));
}

// Docked beside the view, which gives it room; the benchmarks after these
// find the view at its size again once the panel is hidden. Shown once
// first either way: the main window's repaint then starts Qt's raster
// thread pool, whose idle threads make every protection change of the
// engine dearer (the system flushes their processors' address caches too),
// so both sides of a ratio run with the same threads.
void ShowPanel(bool shown) {
    if (!Panel()->isVisible())
        SendCommand(ID_VIEW_HISTORY);
    WaitIdle();
    if (!shown)
        SendCommand(ID_VIEW_HISTORY);
    WaitIdle();
}

// Runs the loop until it is about to wait for the second time: the first
// time comes once the events the command left are done, the framework's
// idle processing running then; the second once what that processing left
// is done too. WaitIdle's fixed wait would only dilute the figures.
void RunToIdle() {
    QEventLoop loop;
    int waits = 0;
    auto connection = QObject::connect(QAbstractEventDispatcher::instance(),
                                       &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
                                           if (++waits == 2)
                                               loop.quit();
                                       });
    loop.exec();
    QObject::disconnect(connection);
}

// The command and the idle time after it.
double TimedToIdle(auto&& body) {
    return Timed([&] {
        body();
        RunToIdle();
    });
}

// A new drawing with the view's shapes switched off, kStepsBefore one-shape
// steps in its history.
void DrawingWithSteps(int steps) {
    NewDrawing();
    ActiveView()->m_drawObjects = false;
    WaitIdle();
    for (int k = 0; k < steps; k += kShapes) {
        SendCommand(ID_STRESS_MANY_TXNS);
        WaitIdle();
    }
}

void BM_CommandAfterSteps(benchmark::State& state, bool shown) {
    ShowPanel(shown);
    for (auto _ : state) {
        DrawingWithSteps(kStepsBefore);
        state.SetIterationTime(TimedToIdle([] { SendCommand(ID_STRESS_MANY_TXNS); }));
        if (shown && Panel()->Model()->rowCount() != 1 + kStepsBefore + kShapes)
            state.SkipWithError("the panel does not list every step");
    }
    ActiveView()->m_drawObjects = true;
    ShowPanel(false);
}

void ClickRow(int row) {
    QListView* list = Panel()->List();
    const QModelIndex index = Panel()->Model()->index(row);
    list->scrollTo(index);
    const QPoint at = list->visualRect(index).center();
    RunOrDie([&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at); });
}

// 1000 steps back, by a click on the panel's first row or by 1000 Undo
// commands with the panel hidden; forward again untimed in between.
void BM_ThousandBack(benchmark::State& state, bool click) {
    ShowPanel(click);
    DrawingWithSteps(kShapes);
    for (auto _ : state) {
        const double back = click ? TimedToIdle([] { ClickRow(0); }) : TimedToIdle([] {
            for (int k = 0; k < kShapes; ++k)
                SendCommand(ID_EDIT_UNDO);
        });
        if (ActiveDoc()->Session()->CanUndo())
            state.SkipWithError("the drawing did not go 1000 steps back");
        for (int k = 0; k < kShapes; ++k)
            SendCommand(ID_EDIT_REDO);
        WaitIdle();
        state.SetIterationTime(back);
    }
    ActiveView()->m_drawObjects = true;
    ShowPanel(false);
}

} // namespace

void RegisterHistoryPanelBenchmarks() {
    Manual(
        benchmark::RegisterBenchmark("HistoryPanel/command after 10000 steps, panel hidden",
                                     [](benchmark::State& s) { BM_CommandAfterSteps(s, false); }));
    Manual(
        benchmark::RegisterBenchmark("HistoryPanel/command after 10000 steps, panel shown",
                                     [](benchmark::State& s) { BM_CommandAfterSteps(s, true); }));
    Manual(benchmark::RegisterBenchmark("HistoryPanel/1000 Undo commands, panel hidden",
                                        [](benchmark::State& s) { BM_ThousandBack(s, false); }));
    Manual(benchmark::RegisterBenchmark("HistoryPanel/click 1000 steps back",
                                        [](benchmark::State& s) { BM_ThousandBack(s, true); }));
}
