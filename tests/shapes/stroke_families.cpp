#include "tests/shapes/stroke_families.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Points = std::vector<DoublePoint>;

// Mostly the freehand kind's 5; the others move the threshold against the
// integer grid, down to 0, where every vertex off its chord survives.
double PickTolerance(StrokeRandom& random) {
    static const double kTolerances[] = {5, 5, 5, 5, 5, 0.5, 1, 2, 20, 0};
    return kTolerances[random.Below(std::size(kTolerances))];
}

// Lengths from 2 up, most of them long enough for hulls of many edges.
int PickLength(StrokeRandom& random) {
    return random.OneIn(4) ? random.Between(2, 20) : random.Between(20, 400);
}

// The mouse resting: the last position again, a few times.
void MaybePause(StrokeRandom& random, Points& points) {
    if (random.OneIn(8))
        points.insert(points.end(), random.Between(1, 4), points.back());
}

DoublePoint Rounded(double x, double y) {
    return {std::round(x), std::round(y)};
}

// A hand moving with a drifting heading and speed, sampled at integers.
Stroke MouseWalk(StrokeRandom& random) {
    int length = PickLength(random);
    double x = random.Between(-500, 500), y = random.Between(-500, 500);
    double heading = random.Unit() * 2 * std::numbers::pi;
    double turnRate = random.Unit() * 0.6;
    Points points{Rounded(x, y)};
    while (int(points.size()) < length) {
        heading += (random.Unit() - 0.5) * turnRate;
        double speed = random.Between(1, 8);
        x += speed * std::cos(heading);
        y += speed * std::sin(heading);
        points.push_back(Rounded(x, y));
        MaybePause(random, points);
    }
    return {points, PickTolerance(random)};
}

// A straight drag with the hand's tremor: offsets of a unit or two, right
// around the freehand tolerance.
Stroke JitteredLine(StrokeRandom& random) {
    int length = PickLength(random);
    int dx = random.Between(-6, 6), dy = random.Between(-6, 6);
    int tremor = random.Between(1, 3);
    Points points;
    for (int k = 0; k < length; ++k) {
        int jx = random.OneIn(3) ? random.Between(-tremor, tremor) : 0;
        int jy = random.OneIn(3) ? random.Between(-tremor, tremor) : 0;
        points.push_back({double(k * dx + jx), double(k * dy + jy)});
    }
    return {points, PickTolerance(random)};
}

// Teeth of a changing height and width, a pause now and then.
Stroke Zigzag(StrokeRandom& random) {
    int length = PickLength(random);
    int width = random.Between(1, 6);
    int height = random.Between(1, 6);
    Points points{{0, 0}};
    for (int k = 1; int(points.size()) < length; ++k) {
        if (random.OneIn(10))
            height = random.Between(1, 6);
        points.push_back({double(k * width), double(k % 2 ? height : 0)});
        MaybePause(random, points);
    }
    return {points, PickTolerance(random)};
}

// Circles, arcs and spirals around the origin; rounded to the grid, or not.
Points Spiral(StrokeRandom& random, bool rounded) {
    int length = PickLength(random);
    double radius = random.Between(2, 200);
    double growth = random.OneIn(2) ? 0 : (random.Unit() - 0.3) * 2;
    double step = (random.Unit() + 0.05) * 0.5 * (random.OneIn(2) ? 1 : -1);
    double angle = random.Unit() * 2 * std::numbers::pi;
    Points points;
    for (int k = 0; k < length; ++k) {
        double r = std::max(0.0, radius + growth * k);
        double x = r * std::cos(angle + step * k), y = r * std::sin(angle + step * k);
        points.push_back(rounded ? Rounded(x, y) : DoublePoint{x, y});
    }
    return points;
}

Stroke GridSpiral(StrokeRandom& random) {
    Points points = Spiral(random, true);
    return {points, PickTolerance(random)};
}

Stroke FractionalSpiral(StrokeRandom& random) {
    Points points = Spiral(random, false);
    return {points, PickTolerance(random)};
}

// Long rests at a few places, retraced paths and strokes that end where
// they began, so chains with coinciding ends and runs of equal points.
// Half of them keep to a small grid, where squared distances often equal
// the tolerance.
Stroke Pauses(StrokeRandom& random) {
    int spread = random.OneIn(2) ? 3 : 20;
    Points places;
    for (int k = random.Between(1, 5); k > 0; --k)
        places.push_back(
            {double(random.Between(-spread, spread)), double(random.Between(-spread, spread))});
    int length = PickLength(random);
    Points points{places[0]};
    while (int(points.size()) < length) {
        const DoublePoint& place = places[random.Below(int(places.size()))];
        points.insert(points.end(), random.Between(1, 12), place);
    }
    if (random.OneIn(2))
        points.push_back(points.front());
    return {points, PickTolerance(random)};
}

// A walk and its mirror image about the perpendicular bisector of the
// stroke's ends: vertices pair off at equal distances from every chord
// symmetric to the middle, so the two hulls tie again and again.
Stroke Mirrored(StrokeRandom& random) {
    int half = PickLength(random) / 2 + 1;
    Points walk{{0, 0}};
    for (int k = 1; k < half; ++k) {
        const DoublePoint& last = walk.back();
        walk.push_back({last.x + random.Between(0, 3), last.y + random.Between(-3, 3)});
    }
    double width = 2 * walk.back().x + random.Between(0, 4);
    Points points = walk;
    if (random.OneIn(3))
        points.push_back({width / 2, walk.back().y + random.Between(-3, 3)});
    for (auto p = walk.rbegin(); p != walk.rend(); ++p)
        points.push_back({width - p->x, p->y});
    return {points, PickTolerance(random)};
}

// Steps along the axes only, and corners exactly at the tolerance: offsets
// of (-1, 2) from a chord running along (2, 1) lie at a squared distance of
// exactly 5.
Stroke GridTies(StrokeRandom& random) {
    int length = PickLength(random);
    Points points{{0, 0}};
    bool onTolerance = random.OneIn(2);
    for (int k = 1; int(points.size()) < length; ++k) {
        const DoublePoint& last = points.back();
        if (onTolerance) {
            int off = random.Below(3) - 1;
            points.push_back({2.0 * k - off, 1.0 * k + 2 * off});
        } else if (random.OneIn(2)) {
            points.push_back({last.x + random.Between(1, 4), last.y});
        } else {
            points.push_back({last.x, last.y + random.Between(-4, 4)});
        }
    }
    return {points, onTolerance ? 5.0 : PickTolerance(random)};
}

// A wave across a straight line whose swing rises to a flat top and falls
// again: the highest crests and the deepest troughs lie equally far from
// the line, so a hull's two turning points tie.
Stroke Lens(StrokeRandom& random) {
    int length = PickLength(random);
    int width = random.Between(1, 4);
    double swing = random.Between(3, 40);
    double flat = 0.2 + 0.6 * random.Unit();
    Points points;
    for (int k = 0; k < length; ++k) {
        double rise = std::sin(std::numbers::pi * k / std::max(1, length - 1));
        double y = std::round(swing * std::min(1.0, rise / flat));
        points.push_back({double(k * width), k % 2 ? y : -y});
    }
    return {points, PickTolerance(random)};
}

// Out from the start to a circle around it, once round, and away. The
// circle's points pair off through the start, so from every chord that
// begins there a pair lies equally far on either side: a hull's two turning
// points tie.
Stroke Orbit(StrokeRandom& random) {
    int radius = random.Between(4, 60);
    int half = random.Between(4, 60);
    double start = random.Unit() * 2 * std::numbers::pi;
    double step = (random.OneIn(2) ? 1 : -1) * std::numbers::pi / half;
    Points circle;
    for (int k = 0; k < half; ++k)
        circle.push_back(
            Rounded(radius * std::cos(start + step * k), radius * std::sin(start + step * k)));
    for (int k = 0; k <= half; ++k)
        circle.push_back({-circle[k].x, -circle[k].y});
    Points points{{0, 0}};
    for (int k = 1; k < 3; ++k)
        points.push_back({std::round(circle[0].x * k / 3), std::round(circle[0].y * k / 3)});
    points.insert(points.end(), circle.begin(), circle.end());
    DoublePoint from = points.back();
    DoublePoint away{double(random.Between(-300, 300)), double(random.Between(-300, 300))};
    int leave = random.Between(1, 4 * half);
    for (int k = 1; k <= leave; ++k)
        points.push_back(Rounded(from.x + (away.x - from.x) * k / leave,
                                 from.y + (away.y - from.y) * k / leave));
    return {points, PickTolerance(random)};
}

// Uneven fractional steps, where products round.
Stroke FractionalWalk(StrokeRandom& random) {
    int length = PickLength(random);
    double scale = random.OneIn(2) ? 1 : 10;
    Points points{{random.Unit(), random.Unit()}};
    while (int(points.size()) < length) {
        const DoublePoint& last = points.back();
        points.push_back({last.x + scale * random.Unit(), last.y + scale * (random.Unit() - 0.5)});
    }
    return {points, PickTolerance(random)};
}

} // namespace

const std::vector<StrokeFamily>& StrokeFamilies() {
    static const std::vector<StrokeFamily> families = {
        {"MouseWalk", MouseWalk, 101},
        {"JitteredLine", JitteredLine, 202},
        {"Zigzag", Zigzag, 303},
        {"GridSpiral", GridSpiral, 404},
        {"FractionalSpiral", FractionalSpiral, 505},
        {"Pauses", Pauses, 606},
        {"Mirrored", Mirrored, 707},
        {"GridTies", GridTies, 808},
        {"Lens", Lens, 1010},
        {"Orbit", Orbit, 1111},
        {"FractionalWalk", FractionalWalk, 909},
    };
    return families;
}
