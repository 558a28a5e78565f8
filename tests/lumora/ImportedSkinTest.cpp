// Skinned meshes the skin records cannot hold are refused with a message naming the mesh.
#include "bdae/ImportedSkin.h"

#include <assimp/mesh.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// A mesh of `vertices` vertices and `bones` bones, each bone moving the first `moved` vertices by the
// same weight.
void fill(aiMesh& mesh, unsigned vertices, unsigned bones, unsigned moved) {
    mesh.mName = "hand";
    mesh.mNumVertices = vertices;
    mesh.mVertices = new aiVector3D[vertices];
    mesh.mNumBones = bones;
    mesh.mBones = new aiBone*[bones];
    for (unsigned b = 0; b < bones; ++b) {
        aiBone* bone = mesh.mBones[b] = new aiBone();
        bone->mName = "bone" + std::to_string(b);
        bone->mNumWeights = moved;
        bone->mWeights = new aiVertexWeight[moved];
        for (unsigned v = 0; v < moved; ++v)
            bone->mWeights[v] = aiVertexWeight(v, 1.0f / float(bones));
    }
}

TEST(ImportedSkinTest, MoreThanTheRecordsHoldIsAnErrorAndAFittingSkinMapsEveryInfluence) {
    const struct {
        unsigned vertices, bones, moved;
        const char* message; // empty: imported
    } cases[] = {
        {3, 4, 3, ""},
        {3, 5, 1, "mesh \"hand\" has a vertex moved by 5 bones, more than a skin holds (4)"},
        {3, 257, 0, "mesh \"hand\" has 257 bones, more than a skin holds (256)"},
        {65537, 1, 1, "mesh \"hand\" has more skinned vertices than a skin holds (65536)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.vertices) + " vertices, " + std::to_string(c.bones) + " bones");
        aiMesh mesh;
        fill(mesh, c.vertices, c.bones, c.moved);
        bdae::SSkinSource skin;
        std::string error;
        const bool imported = bdae::importSkin(mesh, "hand-mesh", skin, error);
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(imported, *c.message == '\0');
        if (!imported) continue;
        EXPECT_EQ(skin.source, "#hand-mesh");
        EXPECT_EQ(skin.boneNames.size(), c.bones);
        EXPECT_EQ(skin.maxInfluences, c.bones);
        ASSERT_EQ(skin.vertices.size(), c.vertices);
        for (const bdae::SSkinVertexSource& vertex : skin.vertices)
            for (size_t i = 0; i < c.bones; ++i) {
                EXPECT_EQ(vertex.bones[i], i);
                EXPECT_FLOAT_EQ(vertex.weights[i], 1.0f / float(c.bones));
            }
        ASSERT_EQ(skin.buffers.size(), 1u);
        for (const auto& influences : skin.buffers[0].bones)
            EXPECT_EQ(influences.size(), c.moved);
    }
}

} // namespace
