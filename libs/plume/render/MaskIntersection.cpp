/*
 * Clips two triangle lists against each other by tessellating every pair as one polygon of two
 * contours, so the cost grows with the product of their sizes. One strip buffer serves all the
 * pairs, and each strip is unrolled into separate triangles.
 */
#include "plume/render/MaskIntersection.h"

#include "plume/render/TesselatorAccepter.h"

#include <cstddef>

namespace plume {

namespace {

constexpr int kTriangleFloats = 6;

double signedArea(const float* t) {
    return (t[2] - t[0]) * double(t[5] - t[1]) - (t[4] - t[0]) * double(t[3] - t[1]);
}

// The common area of a and b as triangles: both contours wound alike, kept where both cover.
void intersect(TesselatorAccepter* tess, const float* a, const float* b, std::vector<float>* out,
               std::vector<float>* strip) {
    tess->beginPolygon();
    for (int i = 0; i < 3; ++i)
        tess->addPoint(a[2 * i], a[2 * i + 1]);
    tess->beginContour();
    // Contours wound alike add up to 2 or -2 over the common area; wound oppositely they would
    // cancel to 0 there, so b is then walked 2, 1, 0.
    const bool sameWinding = signedArea(a) * signedArea(b) >= 0;
    for (int i = 0; i < 3; ++i) {
        const int k = sameWinding ? i : 2 - i;
        tess->addPoint(b[2 * k], b[2 * k + 1]);
    }
    tess->endShape(strip, nullptr);
    // A strip of n points holds n - 2 triangles, each starting one point further: four points give
    // 0, 1, 2 and 1, 2, 3.
    const int points = int(strip->size() / 2);
    for (int j = 0; j + 2 < points; ++j)
        out->insert(out->end(), strip->begin() + 2 * j, strip->begin() + 2 * j + kTriangleFloats);
}

} // namespace

void intersectMaskTriangles(TesselatorAccepter* tessellator, const std::vector<float>& triangles,
                            const std::vector<float>& parent, std::vector<float>* out) {
    std::vector<float> strip;
    for (size_t i = 0; i + kTriangleFloats <= triangles.size(); i += kTriangleFloats)
        for (size_t k = 0; k + kTriangleFloats <= parent.size(); k += kTriangleFloats)
            intersect(tessellator, &triangles[i], &parent[k], out, &strip);
}

} // namespace plume
