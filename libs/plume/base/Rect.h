#pragma once

namespace plume {

// A rectangle in pixels.
struct Rect {
    float xMin = 0;
    float xMax = 0;
    float yMin = 0;
    float yMax = 0;

    void setLerp(const Rect& a, const Rect& b, float t);
    void toStageUnits() {}
};

} // namespace plume
