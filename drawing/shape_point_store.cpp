#include "drawing/shape_point_store.h"

#include "drawing/fresh_id.h"

ShapePointStore::ShapePointStore(DrawingRoot* root, ShapeRecord* shape)
    : m_root(root), m_shape(shape) {
    Refresh();
}

uint32_t ShapePointStore::AddPoint(const POINT* point) {
    uint32_t id = FreshId(m_root->points);
    m_root->points.emplace(id, *point);
    Refresh();
    return id;
}

void ShapePointStore::SetPoint(uint32_t id, const POINT* point) {
    m_root->points[id] = *point;
}

POINT* ShapePointStore::GetPoint(uint32_t id) {
    auto found = m_root->points.find(id);
    return found == m_root->points.end() ? nullptr : &found->second;
}

void ShapePointStore::ErasePoint(uint32_t id) {
    m_root->points.erase(id);
}

int ShapePointStore::AppendPointId(uint32_t id) {
    m_shape->pointIds.push_back(id);
    Refresh();
    return static_cast<int>(m_shape->pointIds.size()) - 1;
}

void ShapePointStore::SetPointId(int position, uint32_t id) {
    m_shape->pointIds[static_cast<uint32_t>(position)] = id;
}

void ShapePointStore::ResizePointIds(uint32_t count) {
    m_shape->pointIds.resize(count);
}

void ShapePointStore::SetShape(ShapeRecord* shape) {
    m_shape = shape;
    Refresh();
}

PointIdList ShapePointStore::DrawList() const {
    return {m_view.count ? m_view.ids : nullptr, m_view.count};
}

void ShapePointStore::Refresh() {
    if (m_shape)
        m_view = {m_shape->pointIds.data(), m_shape->pointIds.size()};
    else
        m_view = {nullptr, 0};
}
