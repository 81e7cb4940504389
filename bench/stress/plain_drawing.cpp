/*
 * Makes shapes from two-point gestures, removes them together with their points, and reads them
 * back as generated shapes for comparison.
 */
#include "bench/stress/plain_drawing.h"

#include "drawing/shape_driver.h"

uint32_t BuildShape(PlainDrawing& drawing, const GeneratedShape& shape) {
    const POINT gesture[] = {shape.first, shape.second};
    return InsertFinishedShape(&drawing, nullptr, shape.kind, gesture);
}

void EraseShape(PlainDrawing& drawing, uint32_t id) {
    auto shape = drawing.shapes.find(id);
    // The points go first, because the list of their ids lives in the shape record that is erased
    // last.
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
