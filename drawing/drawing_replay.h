// Steps replayed on a plain drawing outside any store. The reader uses it to
// check that every step of a file fits the drawing it applies to; saving
// uses it to take steps back from the current drawing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "drawing/drawing_file.h"

class DrawingReplay {
public:
    // Starts from base, which must outlive the replay and stay unchanged.
    explicit DrawingReplay(const DrawingImage& base) : m_base(base) {}
    // Starts from a base of its own, which TakeImage can then reuse.
    explicit DrawingReplay(DrawingImage&& base) : m_owned(std::move(base)), m_base(*m_owned) {}
    DrawingReplay(const DrawingReplay&) = delete;
    DrawingReplay& operator=(const DrawingReplay&) = delete;

    // Applies one step. False when it adds an id that is there, changes or
    // erases one that is not, or names an id twice; *reason then says which
    // ("adds point 7, which is there already") and the replay is left
    // partly applied, fit only to be dropped.
    bool Apply(const DrawingStep& step, std::string* reason);

    // The drawing after every step applied so far, in ascending id order.
    DrawingImage Image() const;
    // The same, built by moving the records out of a base of its own rather
    // than copying them; the replay is spent afterwards.
    DrawingImage TakeImage() &&;

private:
    template <class Value> struct Entry {
        std::optional<Value> value; // absent: erased
        uint64_t step;              // the last step that named the id
    };
    template <class Value> using Changes = std::unordered_map<uint32_t, Entry<Value>>;

    bool HasPoint(uint32_t id) const;
    bool HasShape(uint32_t id) const;
    template <class Value>
    bool Name(Changes<Value>& changes, uint32_t id, const char* what, std::string* reason);

    std::optional<DrawingImage> m_owned;
    const DrawingImage& m_base;
    Changes<FilePoint> m_points;
    Changes<FileShape> m_shapes;
    uint64_t m_step = 0;
};
