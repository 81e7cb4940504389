// The same 1000 shapes without the engine: built straight into plain maps
// on the ordinary heap (the baseline), and through a QUndoStack with one
// command per shape, the undo a Qt program would use. Each shape is made by
// its kind exactly as the stress commands make it, so what differs is only
// how the change is kept for undo.
#include <benchmark/benchmark.h>

#include <QUndoCommand>
#include <QUndoStack>

#include <memory>

#include "bench/stress/figures.h"
#include "bench/stress/plain_drawing.h"

namespace {

class InsertShapeCommand : public QUndoCommand {
public:
    InsertShapeCommand(PlainDrawing& drawing, const GeneratedShape& shape, QUndoCommand* parent)
        : QUndoCommand(parent), m_drawing(drawing), m_shape(shape) {}

    void redo() override { m_id = BuildShape(m_drawing, m_shape); }
    void undo() override { EraseShape(m_drawing, m_id); }

private:
    PlainDrawing& m_drawing;
    GeneratedShape m_shape;
    uint32_t m_id = 0;
};

void BM_Baseline(benchmark::State& state) {
    for (auto _ : state) {
        auto drawing = std::make_unique<PlainDrawing>();
        state.SetIterationTime(Timed([&] {
            for (const GeneratedShape& shape : g_shapes)
                BuildShape(*drawing, shape);
        }));
        if (ShapesOf(*drawing) != g_shapes)
            state.SkipWithError("the plain maps do not hold the generated shapes");
    }
}

// A drawing and its undo stack, filled with one command per shape, pushed
// one by one or inside one macro.
struct UndoableDrawing {
    PlainDrawing drawing;
    QUndoStack stack;

    void Fill(bool asMacro) {
        if (asMacro)
            stack.beginMacro("Insert 1000 shapes");
        for (const GeneratedShape& shape : g_shapes)
            stack.push(new InsertShapeCommand(drawing, shape, nullptr));
        if (asMacro)
            stack.endMacro();
    }
};

void BM_Fill(benchmark::State& state, bool asMacro) {
    for (auto _ : state) {
        auto undoable = std::make_unique<UndoableDrawing>();
        state.SetIterationTime(Timed([&] { undoable->Fill(asMacro); }));
        if (ShapesOf(undoable->drawing) != g_shapes)
            state.SkipWithError("the stack did not make the generated shapes");
    }
}

// Undo or redo of every step the stack holds: 1000 for the pushes, one for
// the macro. The other direction, untimed, restores the drawing.
void BM_UndoRedo(benchmark::State& state, bool asMacro, bool timeUndo) {
    UndoableDrawing undoable;
    undoable.Fill(asMacro);
    QUndoStack& stack = undoable.stack;
    for (auto _ : state) {
        const double undo = Timed([&] {
            while (stack.canUndo())
                stack.undo();
        });
        if (!undoable.drawing.shapes.empty())
            state.SkipWithError("undo left shapes");
        const double redo = Timed([&] {
            while (stack.canRedo())
                stack.redo();
        });
        if (ShapesOf(undoable.drawing) != g_shapes)
            state.SkipWithError("redo did not bring the generated shapes back");
        state.SetIterationTime(timeUndo ? undo : redo);
    }
}

void Register(const char* name, auto run) {
    Manual(benchmark::RegisterBenchmark(name, run));
}

} // namespace

void RegisterPeerBenchmarks() {
    Register("Baseline/plain maps", BM_Baseline);
    Register("QUndoStack/push x1000", [](benchmark::State& s) { BM_Fill(s, false); });
    Register("QUndoStack/macro of 1000", [](benchmark::State& s) { BM_Fill(s, true); });
    Register("QUndoStack/undo x1000", [](benchmark::State& s) { BM_UndoRedo(s, false, true); });
    Register("QUndoStack/redo x1000", [](benchmark::State& s) { BM_UndoRedo(s, false, false); });
    Register("QUndoStack/undo macro", [](benchmark::State& s) { BM_UndoRedo(s, true, true); });
    Register("QUndoStack/redo macro", [](benchmark::State& s) { BM_UndoRedo(s, true, false); });
}
