/*
 * Builds a small skinned model entirely from constants: mesh, skin, two-bone scene and a clip
 * range. Vertices are numbered by column, then row, so column i holds 2i and 2i + 1; the indices,
 * the per-bone influences and the per-vertex weights all rely on that numbering. The skin names
 * its mesh and bones by text, which must match the ids given to the geometry and the nodes.
 */
#include "bdae/SkinnedStrip.h"

#include "lumora/collada/DatabaseRecords.h"

#include <cstring>

namespace bdae {

namespace {

constexpr uint32_t kColumns = 3;
constexpr uint32_t kRows = 2;
constexpr uint32_t kStripFloatType = 6;
constexpr uint32_t kVectorComponents = 3;
constexpr uint32_t kVertexFloats = 6; // position, then normal
constexpr int32_t kClipLengthMs = 1000;
constexpr float kBoxDepth = 0.1f;

void appendFloats(std::string& bytes, std::initializer_list<float> values) {
    for (float value : values) {
        char raw[sizeof(float)];
        std::memcpy(raw, &value, sizeof(raw));
        bytes.append(raw, sizeof(raw));
    }
}

SGeometrySource stripGeometry() {
    SGeometrySource geometry;
    geometry.id = "strip";
    SMeshSource& mesh = geometry.mesh;
    mesh.vertexCount = kColumns * kRows;
    mesh.strides = {kVertexFloats * sizeof(float)};
    mesh.sources = {{0, 0, kStripFloatType, kVectorComponents},
                    {0, 3 * sizeof(float), kStripFloatType, kVectorComponents}};
    for (uint32_t i = 0; i < kColumns; ++i)
        for (uint32_t j = 0; j < kRows; ++j)
            appendFloats(mesh.vertexData, {float(i), float(j), 0.0f, 0.0f, 0.0f, 1.0f});
    SPrimitiveSource strip;
    strip.slots[1] = 1; // normals
    strip.lowest = 0;
    strip.highest = kColumns * kRows - 1;
    // Two triangles per quad, counter-clockwise seen from +z to agree with the normals: i = 0
    // gives 0 2 1 and 1 2 3, i = 1 gives 2 4 3 and 3 4 5.
    for (uint32_t i = 0; i + 1 < kColumns; ++i) {
        const uint32_t v = kRows * i;
        strip.indices.insert(strip.indices.end(), {v, v + 2, v + 1, v + 1, v + 2, v + 3});
    }
    mesh.primitives = {strip};
    mesh.box = {0, 0, 0, float(kColumns - 1), float(kRows - 1), 0};
    return geometry;
}

SSkinSource stripSkin() {
    SSkinSource skin;
    skin.source = "#strip";
    skin.boneNames = {"bone1", "bone2"};
    // The last four numbers hold the translation: -1 in x undoes bone2's position at x = 1, so its
    // vertices at x = 1 to 2 fall at 0 to 1 in bone space. That is why both bones have the same
    // box.
    skin.inverseBindMatrices = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
                                {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 1}};
    skin.boneBoxes = {{0, 0, -kBoxDepth, 1, 1, kBoxDepth}, {0, 0, -kBoxDepth, 1, 1, kBoxDepth}};
    skin.maxInfluences = 2;
    SSkinBufferSource buffer;
    buffer.bones.resize(2);
    // The same weights as in the vertex table below, seen from the bones. For j = 0 the first bone
    // gets vertices 0 and 2, the second 2 and 4; the halves of the shared column add up to 1.
    for (uint16_t j = 0; j < kRows; ++j) {
        buffer.bones[0].push_back({1.0f, j});
        buffer.bones[0].push_back({0.5f, uint16_t(kRows + j)});
        buffer.bones[1].push_back({0.5f, uint16_t(kRows + j)});
        buffer.bones[1].push_back({1.0f, uint16_t(2 * kRows + j)});
    }
    skin.buffers = {buffer};
    for (uint32_t i = 0; i < kColumns; ++i)
        for (uint32_t j = 0; j < kRows; ++j) {
            SSkinVertexSource vertex;
            if (i == 0) vertex = {{0, 0, 0, 0}, {1.0f, 0.0f}};
            if (i == 1) vertex = {{0, 1, 0, 0}, {0.5f, 0.5f}};
            if (i == 2) vertex = {{1, 0, 0, 0}, {1.0f, 0.0f}};
            skin.vertices.push_back(vertex);
        }
    return skin;
}

} // namespace

SDatabaseSource twoBoneStrip() {
    SDatabaseSource source;
    source.geometries = {stripGeometry()};
    SControllerSource controller;
    controller.kind = lumora::collada::dbrecord::ECK_SKIN;
    controller.id = "skin";
    controller.skin = stripSkin();
    source.controllers = {controller};
    SNodeSource bone2;
    bone2.id = bone2.name = "bone2";
    bone2.position = {1.0f, 0.0f, 0.0f};
    SNodeSource bone1;
    bone1.id = bone1.name = "bone1";
    bone1.children = {bone2};
    source.visualScenes = {{"scene", "scene", {bone1}}};
    source.timedClips = {{"bend", 0, kClipLengthMs}};
    return source;
}

} // namespace bdae
