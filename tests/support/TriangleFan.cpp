#include "support/TriangleFan.h"

#include <cmath>

namespace testsupport {

std::vector<float> triangleFan(float cx, float cy, float radius, int triangles) {
    std::vector<float> out;
    for (int i = 0; i < triangles; ++i) {
        const double a0 = 2 * M_PI * i / triangles, a1 = 2 * M_PI * (i + 1) / triangles;
        out.insert(out.end(), {cx, cy, cx + float(radius * std::cos(a0)), cy + float(radius * std::sin(a0)),
                               cx + float(radius * std::cos(a1)), cy + float(radius * std::sin(a1))});
    }
    return out;
}

} // namespace testsupport
