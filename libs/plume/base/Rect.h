#pragma once

namespace plume {

class Stream;

// A rectangle in pixels.
struct Rect {
    float xMin = 0;
    float xMax = 0;
    float yMin = 0;
    float yMax = 0;

    void setLerp(const Rect& a, const Rect& b, float t);
    void toStageUnits() {}
    // The SWF RECT record, in pixels.
    void read(Stream* in);
};

} // namespace plume
