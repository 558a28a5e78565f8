#pragma once

namespace plume {

// A point in pixels.
struct Point {
    float x = 0;
    float y = 0;

    Point() = default;
    Point(float x, float y);

    float length() const;
    // Movie units and stage units are the same; the game calls these around its screen mappings.
    void toStageUnits() {}
    void fromStageUnits() {}
};

} // namespace plume
