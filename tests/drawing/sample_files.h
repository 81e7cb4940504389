// Drawing files for the format's tests: a small hand-made one that uses every
// kind of record, and seeded random ones whose steps are consistent.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "drawing/drawing_file.h"
#include "drawing/drawing_replay.h"

// Every record type once, extreme coordinates and kinds, an empty point
// list, an empty step, and a redo step.
inline DrawingFile HandMadeFile() {
    DrawingFile file;
    file.base.points = {{1, 10, 20}, {2, INT32_MIN, INT32_MAX}, {7, -1, 0}};
    file.base.shapes = {{1, 2, {1, 2}}, {4, -7, {}}, {9, 300, {7, 7, 99}}};
    DrawingStep first;
    first.pointsAdded = {{3, 5, 6}};
    first.pointsChanged = {{1, 11, 21}};
    first.pointsErased = {7};
    first.shapesAdded = {{5, 0, {3, 1}}};
    first.shapesChanged = {{9, 4, {7}}};
    first.shapesErased = {4};
    file.undo = {first, DrawingStep{}};
    DrawingStep again;
    again.pointsAdded = {{7, 1, 1}};
    again.shapesErased = {5};
    file.redo = {again};
    return file;
}

// Recomputes the length and checksum after a test changed the contents, so
// that the reader's later checks see the change.
inline void Reseal(std::vector<uint8_t>& bytes) {
    const uint64_t length = bytes.size() - kDrawingFileHeaderSize;
    const uint32_t crc = static_cast<uint32_t>(
        crc32_z(0, bytes.data() + kDrawingFileHeaderSize, bytes.size() - kDrawingFileHeaderSize));
    for (int i = 0; i < 4; ++i)
        bytes[12 + i] = uint8_t(crc >> (8 * i));
    for (int i = 0; i < 8; ++i)
        bytes[16 + i] = uint8_t(length >> (8 * i));
}

// A random drawing with a random history whose every step fits: steps add
// shapes with new points, move points, change and erase shapes.
class SampleHistory {
public:
    explicit SampleHistory(uint32_t seed) : m_random(seed) {}

    DrawingFile Make(int basePoints, int undoSteps, int redoSteps) {
        DrawingFile file;
        for (int i = 0; i < basePoints; ++i)
            m_points[NewId(m_points, m_touched)] = {Coordinate(), Coordinate()};
        for (auto& [id, at] : m_points)
            file.base.points.push_back({id, at.first, at.second});
        for (int i = 0; i < basePoints / 2; ++i)
            AddShape(nullptr);
        for (auto& [id, shape] : m_shapes)
            file.base.shapes.push_back(shape);
        for (int i = 0; i < undoSteps; ++i)
            file.undo.push_back(Step());
        for (int i = 0; i < redoSteps; ++i)
            file.redo.push_back(Step());
        return file;
    }

private:
    // Never an id the step at hand named already: a step names each once.
    template <class Map> uint32_t NewId(const Map& map, const std::set<uint32_t>& named) {
        uint32_t id;
        do
            id = Pick(0, 3) == 0 ? static_cast<uint32_t>(m_random()) : Pick(0, 200);
        while (map.contains(id) || named.contains(id));
        return id;
    }

    uint32_t Pick(uint32_t low, uint32_t high) {
        return std::uniform_int_distribution<uint32_t>(low, high)(m_random);
    }
    int32_t Coordinate() { return static_cast<int32_t>(Pick(0, 2000)) - 500; }

    template <class Map> auto Any(Map& map) {
        auto it = map.begin();
        std::advance(it, Pick(0, static_cast<uint32_t>(map.size()) - 1));
        return it;
    }

    void AddShape(DrawingStep* step) {
        FileShape shape{NewId(m_shapes, m_touchedShapes), static_cast<int32_t>(Pick(0, 6)), {}};
        const uint32_t n = Pick(0, 4);
        for (uint32_t i = 0; i < n; ++i) {
            if (step && Pick(0, 1) == 0) {
                const uint32_t id = NewId(m_points, m_touched);
                m_points[id] = {Coordinate(), Coordinate()};
                m_touched.insert(id);
                step->pointsAdded.push_back({id, m_points[id].first, m_points[id].second});
                shape.pointIds.push_back(id);
            } else {
                shape.pointIds.push_back(m_points.empty() ? 0 : Any(m_points)->first);
            }
        }
        m_shapes[shape.id] = shape;
        m_touchedShapes.insert(shape.id);
        if (step)
            step->shapesAdded.push_back(shape);
    }

    DrawingStep Step() {
        DrawingStep step;
        m_touched.clear();
        m_touchedShapes.clear();
        const uint32_t changes = Pick(0, 4);
        for (uint32_t c = 0; c < changes; ++c) {
            const uint32_t what = Pick(0, 4);
            if (what == 0) {
                AddShape(&step);
            } else if (what <= 2 && !m_points.empty()) {
                auto p = Any(m_points);
                if (!m_touched.insert(p->first).second)
                    continue;
                if (what == 1) {
                    p->second.first += 3;
                    step.pointsChanged.push_back({p->first, p->second.first, p->second.second});
                } else {
                    step.pointsErased.push_back(p->first);
                    m_points.erase(p);
                }
            } else if (what >= 3 && !m_shapes.empty()) {
                auto s = Any(m_shapes);
                if (!m_touchedShapes.insert(s->first).second)
                    continue;
                if (what == 3) {
                    s->second.kind += 1;
                    s->second.pointIds.push_back(s->first);
                    step.shapesChanged.push_back(s->second);
                } else {
                    step.shapesErased.push_back(s->first);
                    m_shapes.erase(s);
                }
            }
        }
        return step;
    }

    std::mt19937 m_random;
    std::map<uint32_t, std::pair<int32_t, int32_t>> m_points;
    std::map<uint32_t, FileShape> m_shapes;
    std::set<uint32_t> m_touched, m_touchedShapes;
};

// The drawing after the base and the first `steps` steps of undo then redo.
inline DrawingImage ImageAfter(const DrawingFile& file, size_t steps) {
    DrawingReplay replay(file.base);
    std::string why;
    for (size_t i = 0; i < steps; ++i)
        replay.Apply(i < file.undo.size() ? file.undo[i] : file.redo[i - file.undo.size()], &why);
    return replay.Image();
}
