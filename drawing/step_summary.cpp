/*
 * Builds the text for a history step and for its cost by joining counted words. DescribeStep goes
 * through the step's lists in a fixed order and joins what the non-empty ones give; added shapes
 * go through ShapesAdded, which tallies them by kind and takes each tally's wording from
 * CountShapes. Nothing is kept between calls.
 */
#include "drawing/step_summary.h"

#include <cstdio>
#include <map>

namespace {

struct KindName {
    const char* one;
    const char* many;
};

// By kind index, in the order shapes/draw_dll_init.cpp registers them.
constexpr KindName kKindNames[] = {
    {"line", "lines"},     {"freehand", "freehand"}, {"rectangle", "rectangles"},
    {"circle", "circles"}, {"ellipse", "ellipses"},
};

std::string Count(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Expects a non-empty list, which DescribeStep checks first. Kinds 2, 0, 2 give "3 shapes: 1 line,
// 2 rectangles": the map's order sorts the kinds, whatever order the shapes came in.
std::string ShapesAdded(const std::vector<FileShape>& shapes) {
    std::map<uint8_t, size_t> byKind;
    for (const FileShape& shape : shapes)
        ++byKind[static_cast<uint8_t>(shape.kind)];
    // A single kind needs no total in front, as its own count is the total.
    if (byKind.size() == 1)
        return CountShapes(byKind.begin()->first, shapes.size());
    std::string text = std::to_string(shapes.size()) + " shapes:";
    const char* separator = " ";
    for (const auto& [kind, n] : byKind) {
        text += separator + CountShapes(kind, n);
        separator = ", ";
    }
    return text;
}

} // namespace

std::string CountShapes(int32_t kind, size_t count) {
    const uint8_t index = static_cast<uint8_t>(kind);
    // Kinds past the table keep their number: two shapes of kind 5 read "2 shapes of kind 5".
    if (index < std::size(kKindNames))
        return Count(count, kKindNames[index].one, kKindNames[index].many);
    return Count(count, "shape", "shapes") + " of kind " + std::to_string(index);
}

std::string DescribeStep(const DrawingStep& step) {
    std::string text;
    auto add = [&](std::string part) { text += (text.empty() ? "" : "; ") + part; };
    if (!step.shapesAdded.empty())
        add(ShapesAdded(step.shapesAdded));
    if (!step.shapesChanged.empty())
        add(Count(step.shapesChanged.size(), "shape", "shapes") + " changed");
    if (!step.shapesErased.empty())
        add(Count(step.shapesErased.size(), "shape", "shapes") + " erased");
    // Must be taken after the shape parts and before any point part, while text holds only what
    // shapes gave. Moved points are told either way, as in "1 shape changed; 2 points moved".
    const bool shapes = !text.empty();
    if (!shapes && !step.pointsAdded.empty())
        add(Count(step.pointsAdded.size(), "point", "points") + " added");
    if (!step.pointsChanged.empty())
        add(Count(step.pointsChanged.size(), "point", "points") + " moved");
    if (!shapes && !step.pointsErased.empty())
        add(Count(step.pointsErased.size(), "point", "points") + " erased");
    return text.empty() ? "no change" : text;
}

std::string DescribeCost(const TxnCost& cost) {
    const std::string pages = Count(cost.pages, "page", "pages");
    const double bytes = static_cast<double>(cost.deltaBytes);
    // Below 1024 the exact count is shown; from there on one decimal, so 1536 reads "1.5 KB".
    if (cost.deltaBytes < 1024)
        return pages + ", " + Count(cost.deltaBytes, "byte", "bytes");
    char size[32];
    if (cost.deltaBytes < 1024 * 1024)
        std::snprintf(size, sizeof size, "%.1f KB", bytes / 1024);
    else
        std::snprintf(size, sizeof size, "%.1f MB", bytes / (1024 * 1024));
    return pages + ", " + size;
}
