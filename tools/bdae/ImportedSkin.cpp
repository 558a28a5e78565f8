/*
 * Builds a skin from an imported mesh's bones by sorting their weights two ways: per bone, the
 * vertices it moves, and per vertex, the bones that move it. The limits on bones and vertices are
 * checked before any index is narrowed to the record's width, the influence limit once the
 * per-vertex lists are complete. The result is put together in a local skin and handed over only
 * at the end, so a failure leaves the caller's skin unchanged.
 */
#include "bdae/ImportedSkin.h"

#include "lumora/collada/SkinRecords.h"

#include <assimp/mesh.h>

#include <algorithm>
#include <array>
#include <limits>
#include <utility>
#include <vector>

namespace bdae {
namespace {

using lumora::collada::skinrecord::kMaxInfluenceCount;

// Bone indices are bytes and influenced vertices 16-bit numbers in the records.
constexpr size_t kMaxBones = std::numeric_limits<uint8_t>::max() + 1;
constexpr size_t kMaxVertices = std::numeric_limits<uint16_t>::max() + 1;

// The records keep matrices by columns; the importer's rows.
std::array<float, 16> columns(const aiMatrix4x4& m) {
    // The first four floats are the first column (a1, b1, c1, d1), so the translation a4, b4, c4
    // ends up in elements 12 to 14.
    return {m.a1, m.b1, m.c1, m.d1, m.a2, m.b2, m.c2, m.d2, m.a3, m.b3, m.c3, m.d3, m.a4, m.b4, m.c4, m.d4};
}

// The box of the vertices the bone moves, in the bone's own space (where its inverse bind matrix takes
// them), so that the bone's pose carries it: the skinned mesh's box and what picking tests. A bone
// that moves no vertex has an empty box at its origin.
std::array<float, 6> boneBox(const aiMesh& mesh, const aiBone& bone) {
    std::array<float, 6> box = {0, 0, 0, 0, 0, 0};
    bool first = true;
    for (unsigned w = 0; w < bone.mNumWeights; ++w) {
        const aiVertexWeight& weight = bone.mWeights[w];
        // importSkin skips the same weights, so the box covers just the vertices recorded as
        // influenced by the bone.
        if (weight.mVertexId >= mesh.mNumVertices || weight.mWeight <= 0.0f) continue;
        const aiVector3D at = bone.mOffsetMatrix * mesh.mVertices[weight.mVertexId];
        const float point[3] = {at.x, at.y, at.z};
        for (int axis = 0; axis < 3; ++axis) {
            box[axis] = first ? point[axis] : std::min(box[axis], point[axis]);
            box[axis + 3] = first ? point[axis] : std::max(box[axis + 3], point[axis]);
        }
        first = false;
    }
    return box;
}

} // namespace

bool importSkin(const aiMesh& mesh, const std::string& geometryId, SSkinSource& out, std::string& error) {
    const std::string name = std::string("mesh \"") + mesh.mName.C_Str() + "\"";
    if (mesh.mNumBones > kMaxBones) {
        error = name + " has " + std::to_string(mesh.mNumBones) + " bones, more than a skin holds (" +
                std::to_string(kMaxBones) + ")";
        return false;
    }
    if (mesh.mNumVertices > kMaxVertices) {
        error = name + " has more skinned vertices than a skin holds (" + std::to_string(kMaxVertices) + ")";
        return false;
    }
    SSkinSource skin;
    skin.source = "#" + geometryId;
    SSkinBufferSource buffer;
    buffer.bones.resize(mesh.mNumBones);
    std::vector<std::vector<std::pair<float, uint8_t>>> influences(mesh.mNumVertices);
    for (unsigned b = 0; b < mesh.mNumBones; ++b) {
        const aiBone& bone = *mesh.mBones[b];
        skin.boneNames.emplace_back(bone.mName.C_Str());
        skin.inverseBindMatrices.push_back(columns(bone.mOffsetMatrix));
        skin.boneBoxes.push_back(boneBox(mesh, bone));
        for (unsigned w = 0; w < bone.mNumWeights; ++w) {
            const aiVertexWeight& weight = bone.mWeights[w];
            if (weight.mVertexId >= mesh.mNumVertices || weight.mWeight <= 0.0f) continue;
            buffer.bones[b].push_back({weight.mWeight, uint16_t(weight.mVertexId)});
            influences[weight.mVertexId].emplace_back(weight.mWeight, uint8_t(b));
        }
    }
    // At least one weight per vertex is kept, even when no bone moves any vertex.
    size_t most = 1;
    for (const auto& vertex : influences)
        most = std::max(most, vertex.size());
    // This must come before the loop below, which writes entry.bones[i] for up to `most`
    // influences.
    if (most > kMaxInfluenceCount) {
        error = name + " has a vertex moved by " + std::to_string(most) + " bones, more than a skin holds (" +
                std::to_string(kMaxInfluenceCount) + ")";
        return false;
    }
    skin.maxInfluences = uint8_t(most);
    for (auto& vertex : influences) {
        // Strongest bone first; a vertex with fewer influences than `most` keeps weight 0 in the
        // rest. With most = 3, bone 3 at 0.2 and bone 7 at 0.8 give bones 7, 3 and weights 0.8,
        // 0.2, 0. The weights are not rescaled to add up to 1.
        std::sort(vertex.begin(), vertex.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        SSkinVertexSource entry;
        entry.weights.assign(most, 0.0f);
        for (size_t i = 0; i < vertex.size(); ++i) {
            entry.bones[i] = vertex[i].second;
            entry.weights[i] = vertex[i].first;
        }
        skin.vertices.push_back(std::move(entry));
    }
    skin.buffers = {std::move(buffer)};
    out = std::move(skin);
    return true;
}

} // namespace bdae
