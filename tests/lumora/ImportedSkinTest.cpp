// Skinned meshes the skin records cannot hold are refused with a message naming the mesh; each bone of
// a fitting one gets the box of the vertices it moves, in its own space.
#include "bdae/ImportedSkin.h"

#include <assimp/mesh.h>
#include <gtest/gtest.h>

#include <array>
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

TEST(ImportedSkinTest, EachBoneGetsTheBoxOfTheVerticesItMovesInItsOwnSpace) {
    // Bone 0 moves the first two vertices, bone 1 the third; bone 2 none. Bone 0 stands at the origin,
    // bone 1 at (10, 0, 0), so its inverse bind moves points by -10 on x.
    aiMesh mesh;
    fill(mesh, 3, 3, 0);
    mesh.mVertices[0] = aiVector3D(-1, 0, 2);
    mesh.mVertices[1] = aiVector3D(3, 4, -2);
    mesh.mVertices[2] = aiVector3D(11, 2, 1);
    const unsigned moved[3][2] = {{0, 1}, {2, 2}, {0, 0}};
    const unsigned counts[3] = {2, 1, 0};
    for (unsigned b = 0; b < 3; ++b) {
        aiBone& bone = *mesh.mBones[b];
        delete[] bone.mWeights;
        bone.mNumWeights = counts[b];
        bone.mWeights = counts[b] ? new aiVertexWeight[counts[b]] : nullptr;
        for (unsigned w = 0; w < counts[b]; ++w)
            bone.mWeights[w] = aiVertexWeight(moved[b][w], 1.0f);
    }
    aiMatrix4x4::Translation(aiVector3D(-10, 0, 0), mesh.mBones[1]->mOffsetMatrix);
    bdae::SSkinSource skin;
    std::string error;
    ASSERT_TRUE(bdae::importSkin(mesh, "hand-mesh", skin, error)) << error;
    const std::vector<std::array<float, 6>> expected = {
        {-1, 0, -2, 3, 4, 2}, {1, 2, 1, 1, 2, 1}, {0, 0, 0, 0, 0, 0}};
    EXPECT_EQ(skin.boneBoxes, expected);
}

} // namespace
