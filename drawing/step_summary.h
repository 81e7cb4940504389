// What a history step did and what it costs, in the words the Undo History
// panel shows. Plain text from plain data: no store is read.
#pragma once

#include <cstdint>
#include <string>

#include "drawing/drawing_file.h"
#include "engine/txn.h"

// The step's shapes and points in a few words, parts joined by "; ":
// "1 rectangle", "3 lines", "1000 shapes: 212 lines, 198 freehand, ...",
// "2 shapes erased", "2 points moved"; "no change" for an empty step. Shapes
// are named by kind, in the order the library registers kinds; points added
// or erased are told only in a step that touched no shape, since a shape's
// own points go with it.
std::string DescribeStep(const DrawingStep& step);

// The kind's name for count shapes ("1 line", "2 lines", "3 freehand"),
// from the low byte of the kind as the registry reads it; a kind the
// library does not make is "of kind N".
std::string CountShapes(int32_t kind, size_t count);

// "3 pages, 1.2 KB": the pages and the delta bytes in bytes, KB or MB (of
// 1024), one decimal above bytes.
std::string DescribeCost(const TxnCost& cost);
