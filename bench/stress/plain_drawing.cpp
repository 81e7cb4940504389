#include "bench/stress/plain_drawing.h"

#include "drawing/fresh_id.h"
#include "drawing/shape_kind_registry.h"

namespace {

// IPointStore on the plain maps, step for step what ShapePointStore does.
class PlainPointStore : public IPointStore {
public:
    PlainPointStore(PlainDrawing& drawing, PlainShape& shape) : m_drawing(drawing), m_shape(shape) {
        Refresh();
    }

    uint32_t AddPoint(const POINT* point) override {
        const uint32_t id = FreshId(m_drawing.points);
        m_drawing.points.emplace(id, *point);
        Refresh();
        return id;
    }
    void SetPoint(uint32_t id, const POINT* point) override { m_drawing.points[id] = *point; }
    POINT* GetPoint(uint32_t id) override {
        auto found = m_drawing.points.find(id);
        return found == m_drawing.points.end() ? nullptr : &found->second;
    }
    void ErasePoint(uint32_t id) override { m_drawing.points.erase(id); }
    int AppendPointId(uint32_t id) override {
        m_shape.pointIds.push_back(id);
        Refresh();
        return int(m_shape.pointIds.size()) - 1;
    }
    void SetPointId(int position, uint32_t id) override { m_shape.pointIds[size_t(position)] = id; }
    void ResizePointIds(uint32_t count) override { m_shape.pointIds.resize(count); }

    PointIdList* View() { return &m_view; }

private:
    void Refresh() { m_view = {m_shape.pointIds.data(), uint32_t(m_shape.pointIds.size())}; }

    PlainDrawing& m_drawing;
    PlainShape& m_shape;
    PointIdList m_view{};
};

} // namespace

uint32_t BuildShape(PlainDrawing& drawing, const GeneratedShape& generated) {
    const uint32_t id = FreshId(drawing.shapes);
    PlainShape& shape = drawing.shapes[id];
    shape.kind = generated.kind;
    PlainPointStore store(drawing, shape);
    if (const ShapeKind* kind = FindShapeKind(shape.kind)) {
        POINT first = generated.first, second = generated.second;
        kind->Input(&store, &first, store.View());
        kind->Input(&store, &second, store.View());
        kind->Finish(&store, store.View());
    }
    return id;
}

void EraseShape(PlainDrawing& drawing, uint32_t id) {
    auto shape = drawing.shapes.find(id);
    for (uint32_t pointId : shape->second.pointIds)
        drawing.points.erase(pointId);
    drawing.shapes.erase(shape);
}

std::vector<GeneratedShape> ShapesOf(const PlainDrawing& drawing) {
    std::vector<GeneratedShape> shapes;
    for (const auto& [id, shape] : drawing.shapes)
        shapes.push_back({shape.kind, drawing.points.at(shape.pointIds.at(0)),
                          drawing.points.at(shape.pointIds.at(1))});
    return shapes;
}
