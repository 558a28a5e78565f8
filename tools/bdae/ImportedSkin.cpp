#include "bdae/ImportedSkin.h"

#include "lumora/collada/SkinRecords.h"

#include <assimp/mesh.h>

#include <algorithm>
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
    return {m.a1, m.b1, m.c1, m.d1, m.a2, m.b2, m.c2, m.d2, m.a3, m.b3, m.c3, m.d3, m.a4, m.b4, m.c4, m.d4};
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
        for (unsigned w = 0; w < bone.mNumWeights; ++w) {
            const aiVertexWeight& weight = bone.mWeights[w];
            if (weight.mVertexId >= mesh.mNumVertices || weight.mWeight <= 0.0f) continue;
            buffer.bones[b].push_back({weight.mWeight, uint16_t(weight.mVertexId)});
            influences[weight.mVertexId].emplace_back(weight.mWeight, uint8_t(b));
        }
    }
    size_t most = 1;
    for (const auto& vertex : influences)
        most = std::max(most, vertex.size());
    if (most > kMaxInfluenceCount) {
        error = name + " has a vertex moved by " + std::to_string(most) + " bones, more than a skin holds (" +
                std::to_string(kMaxInfluenceCount) + ")";
        return false;
    }
    skin.maxInfluences = uint8_t(most);
    for (auto& vertex : influences) {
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
