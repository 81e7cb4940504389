// An IPointStore over plain containers, standing in for the drawing's store:
// points in a map, the shape's ids in a vector, and a log of the operations
// in the order the kind made them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "shapes/contract.h"

class MapPointStore : public IPointStore {
public:
    std::map<uint32_t, POINT> points;
    std::vector<uint32_t> ids;
    PointIdList list{nullptr, 0};
    std::vector<std::string> log;

    uint32_t AddPoint(const POINT* point) override {
        uint32_t id = uint32_t(points.size()) + 1;
        while (points.count(id))
            ++id;
        points[id] = *point;
        Refresh();
        log.push_back("AddPoint");
        return id;
    }
    void SetPoint(uint32_t id, const POINT* point) override {
        points[id] = *point;
        log.push_back("SetPoint");
    }
    POINT* GetPoint(uint32_t id) override {
        auto found = points.find(id);
        return found == points.end() ? nullptr : &found->second;
    }
    void ErasePoint(uint32_t id) override {
        points.erase(id);
        log.push_back("ErasePoint");
    }
    int AppendPointId(uint32_t id) override {
        ids.push_back(id);
        Refresh();
        log.push_back("AppendPointId");
        return int(ids.size()) - 1;
    }
    void SetPointId(int position, uint32_t id) override {
        ids[position] = id;
        log.push_back("SetPointId");
    }
    void ResizePointIds(uint32_t count) override {
        ids.resize(count);
        log.push_back("ResizePointIds");
    }

    // A shape made of these points, added the way an Input would.
    void AddShape(const std::vector<POINT>& shape) {
        for (const POINT& p : shape)
            AppendPointId(AddPoint(&p));
        log.clear();
    }
    // The shape's points in list order; a missing point shows as (-1, -1).
    std::vector<POINT> ShapePoints() {
        std::vector<POINT> result;
        for (uint32_t id : ids) {
            POINT* p = GetPoint(id);
            result.push_back(p ? *p : POINT{-1, -1});
        }
        return result;
    }
    // The view a draw call gets: taken afresh from the list.
    PointIdList DrawList() const {
        return {ids.empty() ? nullptr : const_cast<uint32_t*>(ids.data()), uint32_t(ids.size())};
    }

private:
    void Refresh() { list = {ids.empty() ? nullptr : ids.data(), uint32_t(ids.size())}; }
};

inline bool operator==(const POINT& a, const POINT& b) {
    return a.x == b.x && a.y == b.y;
}
