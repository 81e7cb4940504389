// The hooks every change to a drawing goes through: they tell the drawing's
// change journal (drawing/change_journal.h), when it has one, which point or
// shape id is about to change, before it changes.
#pragma once

#include <cstdint>

struct DrawingRoot;

void JournalTouchPoint(const DrawingRoot* root, uint32_t id);
void JournalTouchShape(const DrawingRoot* root, uint32_t id);
// For an id the caller knows to be absent, as a fresh id is.
void JournalTouchNewPoint(const DrawingRoot* root, uint32_t id);
void JournalTouchNewShape(const DrawingRoot* root, uint32_t id);

// Drawings of other types (a benchmark's copy on the ordinary heap) have no
// journal.
template <class Drawing> void JournalTouchPoint(const Drawing*, uint32_t) {}
template <class Drawing> void JournalTouchShape(const Drawing*, uint32_t) {}
template <class Drawing> void JournalTouchNewPoint(const Drawing*, uint32_t) {}
template <class Drawing> void JournalTouchNewShape(const Drawing*, uint32_t) {}
