/*
 * Copies drawings between the store's maps and the plain records of a file. Reading walks the
 * maps; writing either appends a whole image to an empty drawing or changes single ids, telling
 * the journal of each. Both ways of writing set a shape through SetShape, which replaces its kind
 * and its whole point-id list.
 */
#include "drawing/stored_drawing.h"

#include <tuple>
#include <utility>

#include "drawing/change_journal.h"

namespace {

void SetShape(ShapeRecord& shape, const FileShape& value) {
    shape.kind = value.kind;
    // Emptied first, so the old ids need not be carried over to the new length; the loop then sets
    // every position.
    shape.pointIds.resize(0);
    shape.pointIds.resize(static_cast<uint32_t>(value.pointIds.size()));
    for (uint32_t i = 0; i < value.pointIds.size(); ++i)
        shape.pointIds[i] = value.pointIds[i];
}

// The node is made in place: a record built outside the store could not
// allocate its array. Ids come in ascending order, so each goes last.
ShapeRecord& EmplaceLast(ShapeMap& shapes, uint32_t id) {
    // The empty tuple default-constructs the record inside the node. The end is only a hint: an id
    // out of order would still land in its place, just with a longer search.
    return shapes
        .emplace_hint(shapes.end(), std::piecewise_construct, std::forward_as_tuple(id),
                      std::tuple<>())
        ->second;
}

} // namespace

FilePoint ReadPoint(uint32_t id, const POINT& at) {
    return {id, at.x, at.y};
}

FileShape ReadShape(uint32_t id, const ShapeRecord& shape) {
    return {id, shape.kind, {shape.pointIds.begin(), shape.pointIds.end()}};
}

DrawingImage ReadDrawing(const DrawingRoot& root) {
    DrawingImage image;
    image.points.reserve(root.points.size());
    for (const auto& [id, at] : root.points)
        image.points.push_back(ReadPoint(id, at));
    image.shapes.reserve(root.shapes.size());
    for (const auto& [id, shape] : root.shapes)
        image.shapes.push_back(ReadShape(id, shape));
    return image;
}

void FillDrawing(DrawingRoot* root, const DrawingImage& image) {
    for (const FilePoint& p : image.points)
        root->points.emplace_hint(root->points.end(), p.id, POINT{p.x, p.y});
    for (const FileShape& s : image.shapes)
        SetShape(EmplaceLast(root->shapes, s.id), s);
}

void ApplyStep(DrawingRoot* root, ChangeJournal& journal, const DrawingStep& step) {
    // Serves added and changed points alike. The journal call has to come before the subscript,
    // which already inserts an absent id.
    auto put = [&](const FilePoint& p) {
        journal.TouchPoint(p.id);
        root->points[p.id] = POINT{p.x, p.y};
    };
    for (const FilePoint& p : step.pointsAdded)
        put(p);
    for (const FilePoint& p : step.pointsChanged)
        put(p);
    // Erasing follows the additions and changes, so an id listed in both ends up gone. The shapes
    // below keep the same order.
    for (uint32_t id : step.pointsErased) {
        journal.TouchPoint(id);
        root->points.erase(id);
    }
    auto set = [&](const FileShape& s) {
        journal.TouchShape(s.id);
        SetShape(root->shapes[s.id], s);
    };
    for (const FileShape& s : step.shapesAdded)
        set(s);
    for (const FileShape& s : step.shapesChanged)
        set(s);
    for (uint32_t id : step.shapesErased) {
        journal.TouchShape(id);
        root->shapes.erase(id);
    }
}
