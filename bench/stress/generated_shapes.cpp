/*
 * Copies a drawing's shapes into plain values, resolving each one's first two point ids through
 * the root's point map.
 */
#include "bench/stress/generated_shapes.h"

std::vector<GeneratedShape> ShapesOf(const DrawingRoot& root) {
    std::vector<GeneratedShape> shapes;
    shapes.reserve(root.shapes.size());
    for (const auto& [id, shape] : root.shapes)
        shapes.push_back(
            {shape.kind, root.points.at(shape.pointIds[0]), root.points.at(shape.pointIds[1])});
    return shapes;
}
