/*
 * Builds terrains from small PNG images made in memory and reads their vertex and index buffers
 * back to check heights, normals, texture coordinates and detail levels. TerrainScene hands an
 * image straight to the node, while TerrainFileScene has the node load it by name from attributes.
 * The node has two sets of vertices: the source mesh, and a render buffer with the transformation
 * and texture scales applied. Patch levels and indices come from registerPart and depend on the
 * active camera, so a test places a camera and calls registerPart before it looks at them.
 */
#include "SceneTestNodes.h"
#include "lumora/io/CAttributes.h"
#include "lumora/io/MemoryReadFile.h"
#include "lumora/io/TwfFileSystem.h"
#include "lumora/math/MathUtil.h"
#include "lumora/scene/TerrainSceneNode.h"
#include "lumora/scene/VertexAttributeCursor.h"
#include "lumora/video/ScopedBufferMapping.h"
#include "support/CapturingLogger.h"
#include "support/FsSandbox.h"
#include "support/PngWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using namespace lumora;
using namespace lumora::scene;
using scenetest::TestScene;

// One bit per attribute: position, two sets of texture coordinates, normal and colour. That makes
// 12 + 8 + 8 + 12 + 4 = 44 bytes a vertex, the size used in the test of bad images.
constexpr uint32_t kAttributes = 1u << video::EVA_POSITION | 1u << video::EVA_TEXCOORD0 |
                                 1u << (video::EVA_TEXCOORD0 + 1) | 1u << video::EVA_NORMAL |
                                 1u << video::EVA_COLOR0;

// The encoded bytes sit in a local string that ends with this function. The file is therefore
// given a heap copy of them, and the last argument, true, hands that array over to it.
boost::intrusive_ptr<io::IReadFile> pngFile(const testsupport::PngImage& image,
                                            const char* name = "height.png") {
    const std::string bytes = testsupport::encodePng(image);
    char* copy = new char[bytes.size()];
    std::copy(bytes.begin(), bytes.end(), copy);
    return new io::CMemoryReadFile(copy, static_cast<int32_t>(bytes.size()), name, true);
}

testsupport::PngImage flatImage(uint32_t size) {
    return testsupport::makeGreyPng(size, size, [](uint32_t, uint32_t) { return 0; });
}

// A terrain in a scene, built from an image.
struct TerrainScene {
    // The patch size comes first here, but the node's constructor takes the level limit first.
    // TerrainScene(5, 40) means patches of 5 x 5 vertices and at most 40 levels.
    explicit TerrainScene(int32_t patchSize = 17, int32_t maxLod = 17,
                          const core::vector3df& scale = core::vector3df(1, 1, 1))
        : terrain(new CTerrainSceneNode(nullptr, -1, kAttributes, maxLod, patchSize, core::vector3df(0, 0, 0),
                                        core::quaternion(), scale)) {
        scene.root()->addChild(terrain);
    }

    bool load(const testsupport::PngImage& image, int32_t smoothing = 0) {
        return terrain->loadHeightImage(pngFile(image), video::SColor(1, 2, 3, 4), smoothing);
    }

    // Reads one attribute of every drawn vertex, or of the source vertices.
    template <class Read> void eachVertex(uint32_t attribute, Read read, bool source = false) {
        // The source buffer shows what was made from the image; the render buffer shows the same
        // vertices after scale, rotation, position and texture scales.
        CMeshBuffer& buffer = source ? *terrain->getMesh()->getMeshBuffer(0) : *terrain->getRenderBuffer();
        const video::CVertexStreams& streams = *buffer.getVertexStreams();
        // Only the buffer of the position stream is mapped, yet the cursor reads any attribute
        // through it. This relies on all attributes being interleaved in that one buffer.
        video::CScopedBufferMapping mapping(streams.getStream(video::EVA_POSITION)->buffer.get(), 0,
                                            video::EBMA_READ);
        const CVertexAttributeCursor cursor(mapping.data(), streams, attribute);
        // On failure this returns from eachVertex alone, without calling read, and the calling
        // test goes on.
        ASSERT_TRUE(cursor);
        const int32_t size = terrain->getGridSize();
        // Vertices are stored with x as the row, so (x, z) has index x * size + z. In a grid of
        // 129, vertex (1, 0) is number 129.
        for (int32_t x = 0; x < size; ++x)
            for (int32_t z = 0; z < size; ++z)
                read(x, z, cursor.getVector3(static_cast<uint32_t>(x * size + z)));
    }

    // Goes through the whole grid to pick out one vertex, which is fine for the small grids used.
    // Coordinates outside the grid match nothing and give a default-constructed vector.
    core::vector3df vertex(int32_t x, int32_t z, uint32_t attribute = video::EVA_POSITION,
                           bool source = false) {
        core::vector3df found;
        eachVertex(
            attribute,
            [&](int32_t vx, int32_t vz, const core::vector3df& value) {
                if (vx == x && vz == z) found = value;
            },
            source);
        return found;
    }

    boost::intrusive_ptr<CCameraSceneNode> placeCamera(const core::vector3df& position,
                                                       const core::vector3df& target) {
        // The camera is made and set active on the first call only. Later calls move the same one,
        // so a test can follow how levels react to its movement.
        if (!camera) {
            camera = new CCameraSceneNode(0, position, target, false);
            scene.root()->addChild(camera);
            scene.manager->setActiveCamera(camera);
        }
        camera->setPosition(position);
        camera->setTarget(target);
        // Both updates come after the setters, the transformation before the view, so that the
        // next registerPart works with the new position and direction.
        camera->updateAbsoluteTransformation();
        camera->updateView();
        return camera;
    }

    // Gives the indices as registerPart last left them. indexCount counts indices and not bytes,
    // and the stream's type tells whether each is read as 16 or 32 bits.
    std::vector<uint32_t> indices() {
        const video::CPrimitiveStream& primitives = terrain->getRenderBuffer()->getPrimitiveStream();
        video::CScopedBufferMapping mapping(primitives.indexBuffer.get(), 0, video::EBMA_READ);
        std::vector<uint32_t> out;
        for (uint32_t i = 0; i < primitives.indexCount; ++i) {
            if (primitives.indexType == video::EIT_16BIT)
                out.push_back(reinterpret_cast<const uint16_t*>(mapping.data())[i]);
            else
                out.push_back(reinterpret_cast<const uint32_t*>(mapping.data())[i]);
        }
        return out;
    }

    // Declared first, so it exists when the constructor attaches the terrain and is destroyed
    // after the terrain and camera pointers are released.
    TestScene scene;
    boost::intrusive_ptr<CTerrainSceneNode> terrain;
    boost::intrusive_ptr<CCameraSceneNode> camera;
};

bool near(const core::vector3df& a, const core::vector3df& b, float tolerance = 1e-5f) {
    return a.equals(b, tolerance);
}

// Texture coordinates have two components; the third value read belongs to the next attribute.
bool near2(const core::vector3df& a, float u, float v) {
    return std::fabs(a.X - u) < 1e-5f && std::fabs(a.Y - v) < 1e-5f;
}

TEST(TerrainTest, GridOfPatchesAndDetailLevels) {
    testsupport::CapturingLogger logger;
    TerrainScene terrain(17, 17, core::vector3df(2, 1, 3));
    ASSERT_TRUE(terrain.load(flatImage(129)));
    EXPECT_EQ(terrain.terrain->getGridSize(), 129);
    // A patch of 17 vertices spans 16 steps and shares its border with the next one, so 129
    // vertices give 128 / 16 = 8 patches.
    EXPECT_EQ(terrain.terrain->getPatchesPerSide(), 8);
    // The 17 levels asked for are cut to 4 for this patch size.
    EXPECT_EQ(terrain.terrain->getMaxLod(), 4);
    // The patch size squared times the x and z scales: 17 x 17 x 2 x 3 = 1734. The thresholds are
    // squared distances, so with scale 1 the second one, 4 x 289, stands for a distance of 34.
    const double k = 289.0 * 2 * 3;
    EXPECT_EQ(terrain.terrain->getLodThresholds(), (std::vector<double>{k, 4 * k, 16 * k, 25 * k}));
    bool logged = false;
    for (const auto& entry : logger.entries) {
        const std::string& text = entry.text;
        // The time in the middle varies, so only the start and the last 8 characters are compared.
        // The size check keeps size() - 8 from wrapping around on a short text.
        logged |= entry.level == 1 && text.rfind("Generated terrain data (129x129) in ", 0) == 0 &&
                  text.size() > 8 && text.compare(text.size() - 8, 8, " seconds") == 0;
    }
    EXPECT_TRUE(logged);
    EXPECT_EQ(terrain.terrain->getHeightmapName(), "height.png");
}

TEST(TerrainTest, IndexWidthFollowsTheVertexCount) {
    struct Case {
        uint32_t size;
        uint16_t indexType;
    };
    // 255 x 255 = 65025 vertices still get 16-bit indices. 256 x 256 = 65536 already get 32-bit
    // ones, although the highest index would be 65535.
    for (const Case& c : {Case{255, video::EIT_16BIT}, Case{256, video::EIT_32BIT}}) {
        TerrainScene terrain;
        ASSERT_TRUE(terrain.load(flatImage(c.size)));
        const video::CPrimitiveStream& primitives = terrain.terrain->getRenderBuffer()->getPrimitiveStream();
        EXPECT_EQ(primitives.indexType, c.indexType) << c.size;
        EXPECT_EQ(primitives.endVertex, c.size * c.size);
    }
}

TEST(TerrainTest, BlackImageGivesAFlatGrid) {
    TerrainScene terrain(5, 3);
    ASSERT_TRUE(terrain.load(flatImage(5)));
    terrain.eachVertex(video::EVA_NORMAL, [](int32_t x, int32_t z, const core::vector3df& normal) {
        EXPECT_TRUE(near(normal, core::vector3df(0, 1, 0))) << x << "," << z;
    });
    EXPECT_TRUE(near(terrain.vertex(3, 1), core::vector3df(3, 0, 1)));
    // Texture coordinates run from (1, 0) at vertex (0, 0) to (0, 1) at the far corner.
    EXPECT_TRUE(near2(terrain.vertex(0, 0, video::EVA_TEXCOORD0), 1, 0));
    EXPECT_TRUE(near2(terrain.vertex(4, 4, video::EVA_TEXCOORD0), 0, 1));
    // 1 - 1/4 and 2/4: x runs backwards through u and z forwards through v. The second set equals
    // the first while both scales are 1.
    EXPECT_TRUE(near2(terrain.vertex(1, 2, video::EVA_TEXCOORD0 + 1), 0.75f, 0.5f));
}

TEST(TerrainTest, HeightsMirrorTheImageAlongX) {
    TerrainScene terrain(5, 3);
    // Grey value = image column: row x of the grid reads column 4 - x.
    ASSERT_TRUE(
        terrain.load(testsupport::makeGreyPng(5, 5, [](uint32_t column, uint32_t) { return 10 * column; })));
    // Row 0 reads column 4, whose grey value is 40, and the value is used as the height unchanged.
    EXPECT_NEAR(terrain.vertex(0, 2).Y, 40.0f, 1e-4f);
    EXPECT_NEAR(terrain.vertex(4, 2).Y, 0.0f, 1e-4f);
    EXPECT_NEAR(terrain.vertex(1, 0).Y, 30.0f, 1e-4f);
    // Height falls by 10 per row: every normal leans along +x by the same slope.
    const core::vector3df slope = core::vector3df(10, 1, 0).normalize();
    // This includes the border, where a vertex has no neighbour on one side and must still get the
    // full slope.
    terrain.eachVertex(video::EVA_NORMAL, [&](int32_t x, int32_t z, const core::vector3df& normal) {
        EXPECT_TRUE(near(normal, slope)) << x << "," << z;
    });
}

// A vertex becomes the average of its four neighbours, without its own old height. Vertex (1, 2)
// gives (0 + 100 + 0 + 0) / 4 = 25, then (1, 3) already sees that 25 and gives 6.25. The centre
// has 25 above and 25 to its left, both new, so it becomes 50 / 4 = 12.5.
TEST(TerrainTest, SmoothingUsesHeightsAlreadyUpdated) {
    TerrainScene terrain(5, 3);
    ASSERT_TRUE(terrain.load(
        testsupport::makeGreyPng(5, 5, [](uint32_t x, uint32_t y) { return x == 2 && y == 2 ? 100 : 0; }),
        1));
    // Worked by hand, rows 1-3 then columns 1-3, each average taking the new heights met before it.
    const float expected[3][3] = {{0, 25, 6.25f}, {25, 12.5f, 4.6875f}, {6.25f, 4.6875f, 2.34375f}};
    // Only the inner vertices are compared. They are read from the source mesh, where the smoothed
    // heights are kept before any transformation.
    for (int32_t x = 1; x <= 3; ++x)
        for (int32_t z = 1; z <= 3; ++z)
            EXPECT_NEAR(terrain.vertex(x, z, video::EVA_POSITION, true).Y, expected[x - 1][z - 1], 1e-4f)
                << x << z;
}

TEST(TerrainTest, TransformationIsAppliedToTheVertices) {
    TerrainScene terrain(5, 3);
    ASSERT_TRUE(terrain.load(flatImage(5)));
    // The setters alone must bring the drawn vertices, the box and the thresholds up to date; the
    // image is not loaded again.
    terrain.terrain->setScale(core::vector3df(2, 1, 3));
    terrain.terrain->setPosition(core::vector3df(10, 5, 20));
    // 10 + 4 x 2 = 18 and 20 + 1 x 3 = 23. The box below ends at z = 20 + 4 x 3 = 32.
    EXPECT_TRUE(near(terrain.vertex(4, 1), core::vector3df(18, 5, 23)));
    EXPECT_EQ(terrain.terrain->getBoundingBox(), core::aabbox3df(10, 5, 20, 18, 5, 32));
    // Scale 2 x 3 makes k = 25 x 6.
    EXPECT_EQ(terrain.terrain->getLodThresholds()[0], 150.0);

    // A quarter turn about Y around the centre (14, 5, 26): the rows of the turn take (x, y, z) to (-z, y,
    // x).
    const float half = std::sqrt(0.5f);
    terrain.terrain->setRotation(core::quaternion(0, half, 0, half));
    // Scaled and moved, vertex (4, 0) is at (18, 5, 20), which is (4, 0, -6) from the centre. The
    // turn makes that (6, 0, 4), hence (20, 5, 30).
    EXPECT_TRUE(near(terrain.vertex(4, 0), core::vector3df(20, 5, 30), 1e-4f));
    EXPECT_TRUE(near(terrain.vertex(0, 0), core::vector3df(20, 5, 22), 1e-4f));
    // The turn is about the terrain's centre, so the corner moves away while the stored position
    // stays as it was set.
    EXPECT_EQ(terrain.terrain->getPosition(), core::vector3df(10, 5, 20));
}

TEST(TerrainTest, LevelsStayUntilTheCameraMovesOrTurnsEnough) {
    TerrainScene terrain;
    ASSERT_TRUE(terrain.load(flatImage(129)));
    // Patch (0, 0) is centred on (8, 0, 8); level 1 starts at distance 34.
    terrain.placeCamera(core::vector3df(8, 0, 38), core::vector3df(8, 0, 0));
    // The camera is 30 away from the patch centre, under 34, so the level is 0.
    terrain.terrain->registerPart(0);
    EXPECT_EQ(terrain.terrain->getPatchLod(0, 0), 0);
    EXPECT_EQ(terrain.terrain->getPatchLod(7, 7), -1); // behind the camera, outside the frustum's box
    // The node registers once as a whole and not once for each visible patch.
    EXPECT_EQ(terrain.scene.registerer.entries.size(), 1u);

    // Now 39.9 from the patch, which would mean level 1, but the camera has moved only 9.9 since
    // the levels were worked out, so they are kept.
    terrain.placeCamera(core::vector3df(8, 0, 47.9f), core::vector3df(8, 0, 0));
    terrain.terrain->registerPart(0);
    EXPECT_EQ(terrain.terrain->getPatchLod(0, 0), 0);
    const float turn = 0.9f * core::DEGTORAD;
    // The target is as far away as before but 0.9 degrees to the side, which is also too small a
    // turn to count.
    terrain.placeCamera(core::vector3df(8, 0, 47.9f),
                        core::vector3df(8 - 47.9f * std::sin(turn), 0, 47.9f - 47.9f * std::cos(turn)));
    terrain.terrain->registerPart(0);
    EXPECT_EQ(terrain.terrain->getPatchLod(0, 0), 0);

    // Now 10.1 from the place where the levels were last worked out, so they are renewed. The
    // calls in between must not have moved that reference point: from 47.9 the step would be only
    // 0.2.
    terrain.placeCamera(core::vector3df(8, 0, 48.1f), core::vector3df(8, 0, 0));
    terrain.terrain->registerPart(0);
    EXPECT_EQ(terrain.terrain->getPatchLod(0, 0), 1);
}

TEST(TerrainTest, FinerPatchSnapsItsBorderToACoarserNeighbour) {
    // Stretched along x, neighbouring rows of patches lie 320 apart: level 0 at the camera, level 2
    // (from 4 x 17 x sqrt(20) = 304.1) for the next row.
    TerrainScene terrain(17, 17, core::vector3df(20, 1, 1));
    ASSERT_TRUE(terrain.load(flatImage(129)));
    // Right above the centre of patch (0, 0), which is at x = 8 x 20 = 160, looking along +x
    // towards the next row of patches.
    terrain.placeCamera(core::vector3df(160, 0, 8), core::vector3df(1000, 0, 8));
    terrain.terrain->registerPart(0);
    // These are assertions because the index arithmetic below holds only if patch (0, 0) is at
    // level 0 with 6 indices for each of its 16 x 16 squares.
    ASSERT_EQ(terrain.terrain->getPatchLod(0, 0), 0);
    ASSERT_EQ(terrain.terrain->getPatchLod(1, 0), 2);
    ASSERT_EQ(terrain.terrain->getPatchLod(0, 1), 0);
    const std::vector<uint32_t> indices = terrain.indices();
    ASSERT_GE(indices.size(), 16u * 16u * 6u);
    std::set<uint32_t> borderColumns;
    std::set<uint32_t> innerColumns;
    for (size_t i = 0; i < 16 * 16 * 6; ++i) { // patch (0, 0) comes first
        // Undoes x * 129 + z. Row 16 is the edge shared with patch (1, 0).
        const uint32_t row = indices[i] / 129, column = indices[i] % 129;
        (row == 16 ? borderColumns : innerColumns).insert(column);
        if (row == 0) innerColumns.insert(column);
    }
    // Level 2 steps 2^2 = 4 vertices, so the shared edge may use only the columns the coarser
    // patch uses too; any other would open a gap between them.
    EXPECT_EQ(borderColumns, (std::set<uint32_t>{0, 4, 8, 12, 16}));
    // Away from that edge the patch keeps its full detail, with columns 0 to 16 all in use.
    EXPECT_EQ(innerColumns.size(), 17u);
}

TEST(TerrainTest, WithoutACameraNothingRegisters) {
    TerrainScene terrain;
    ASSERT_TRUE(terrain.load(flatImage(17)));
    // The missing camera is not reported as a failure: the call answers true and simply registers
    // nothing.
    EXPECT_TRUE(terrain.terrain->registerPart(0));
    EXPECT_TRUE(terrain.scene.registerer.entries.empty());
}

TEST(TerrainTest, BadImagesLeaveTheTerrainUnchanged) {
    testsupport::CapturingLogger logger;
    TerrainScene terrain;
    EXPECT_FALSE(terrain.terrain->loadHeightImage(nullptr, video::SColor(), 0));
    const std::string text = "not an image";
    EXPECT_FALSE(terrain.terrain->loadHeightImage(
        new io::CMemoryReadFile(text.data(), static_cast<int32_t>(text.size()), "height.txt", false),
        video::SColor(), 0));
    EXPECT_TRUE(logger.contains("Unable to load heightmap."));
    // 10000 x 10000 vertices of 44 bytes would not fit a buffer's 32-bit size.
    EXPECT_FALSE(terrain.load(testsupport::makeGreyPng(10000, 1, [](uint32_t, uint32_t) { return 0; })));
    // Still 0, the size of a terrain that has not loaded anything, after three refused images.
    EXPECT_EQ(terrain.terrain->getGridSize(), 0);
    EXPECT_EQ(terrain.terrain->getType(), makeTypeCode("terr"));
}

TEST(TerrainTest, HeightImagesThatAreNotSquareOrTooWideAreRefused) {
    testsupport::CapturingLogger logger;
    // Three shapes that are not square, and one square that is a single vertex wider than the
    // largest grid of 1025.
    const struct { uint32_t width, height; } sizes[] = {{4000, 1}, {17, 16}, {16, 17}, {1026, 1026}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        TerrainScene terrain;
        // The logger outlives the loop, so a message left by an earlier size would otherwise
        // satisfy the check for this one.
        logger.entries.clear();
        EXPECT_FALSE(terrain.load(
            testsupport::makeGreyPng(size.width, size.height, [](uint32_t, uint32_t) { return 0; })));
        EXPECT_TRUE(logger.contains("Heightmap is not square or wider than the largest grid"));
        EXPECT_EQ(terrain.terrain->getGridSize(), 0);
    }
}

TEST(TerrainTest, TheWidestHeightImageIsTaken) {
    // Patches of 129 vertices divide the 1024 steps of this grid into 8 a side.
    TerrainScene largest(129, 7);
    EXPECT_TRUE(largest.load(flatImage(1025)));
    EXPECT_EQ(largest.terrain->getGridSize(), 1025);
}

TEST(TerrainTest, LevelCountsStopWhereTheirStepStillFits) {
    // Patch size 5 is not among the sizes with a level limit: forty levels would step 2^39 vertices.
    TerrainScene terrain(5, 40);
    ASSERT_TRUE(terrain.load(flatImage(17)));
    // The coarsest of 31 levels would step 2^30 vertices, the largest power of two that an int32_t
    // holds.
    EXPECT_EQ(terrain.terrain->getMaxLod(), 31);
    EXPECT_EQ(terrain.terrain->getLodThresholds().size(), 31u);
    terrain.placeCamera(core::vector3df(8, 400, 8),
                        core::vector3df(8, 0, 8)); // far enough for the coarsest level
    terrain.terrain->registerPart(0);
    // Each 4 x 4 patch becomes one quad whose corners stay inside it.
    const std::vector<uint32_t> indices = terrain.indices();
    // 17 vertices make 16 steps, so there are 4 x 4 patches, each with one square of 6 indices.
    // The coarsest step is far larger than a patch and has to be cut to its edge.
    EXPECT_EQ(indices.size(), 16u * 6);
    for (uint32_t index : indices)
        EXPECT_LT(index, 17u * 17);
}

// A scene whose file system reads the sandbox's bundle folder.
struct TerrainFileScene {
    TerrainFileScene() {
        // Written under "bundle/" but asked for as plain "hills.png", because the file system
        // looks names up in that folder.
        sandbox.write("bundle/hills.png", testsupport::encodePng(flatImage(9)));
        manager = new CSceneManager(driver, fileSystem, new scenetest::RecordingCuller());
        manager->setRegisterer(&registerer);
        terrain = new CTerrainSceneNode(fileSystem, -1, kAttributes, 17, 9, core::vector3df(0, 0, 0),
                                        core::quaternion(), core::vector3df(1, 1, 1));
        manager->getRootSceneNode()->addChild(terrain);
    }

    // Starts from what the scene's own terrain serializes, so that the set is complete, and then
    // overwrites the three values a test varies. A test may read the result into another node,
    // which then takes on the rest of that terrain's attributes too.
    boost::intrusive_ptr<io::CAttributes> attributes(const char* heightmap, float scale1, float scale2) {
        boost::intrusive_ptr<io::CAttributes> in(new io::CAttributes(driver.get()));
        terrain->serializeAttributes(in.get(), nullptr);
        in->setAttributeAsString("Heightmap", heightmap);
        in->setAttributeAsFloat("TextureScale1", scale1);
        in->setAttributeAsFloat("TextureScale2", scale2);
        return in;
    }

    // Comes before fileSystem, whose initialiser uses it. In the same way registerer stands before
    // manager, which is given its address.
    testsupport::FsSandbox sandbox;
    boost::intrusive_ptr<io::IFileSystem> fileSystem{new io::CTwfFileSystem(sandbox.fs())};
    boost::intrusive_ptr<testsupport::RecordingVideoDriver> driver{new testsupport::RecordingVideoDriver()};
    testsupport::RecordingRegisterer registerer;
    boost::intrusive_ptr<CSceneManager> manager;
    boost::intrusive_ptr<CTerrainSceneNode> terrain;
};

// Counts loads by the line that each finished load logs, since the node is not asked for such a
// number.
int countLoads(const testsupport::CapturingLogger& logger) {
    int loads = 0;
    for (const auto& entry : logger.entries)
        loads += entry.text.rfind("Generated terrain data", 0) == 0;
    return loads;
}

TEST(TerrainTest, AttributesLoadTheHeightmapOnce) {
    testsupport::CapturingLogger logger;
    TerrainFileScene files;
    files.terrain->deserializeAttributes(files.attributes("hills.png", 0, 2).get(), nullptr);
    EXPECT_EQ(countLoads(logger), 1);
    EXPECT_EQ(files.terrain->getGridSize(), 9);
    EXPECT_EQ(files.terrain->getTextureScale1(), 1.0f); // 0 counts as 1
    EXPECT_EQ(files.terrain->getTextureScale2(), 2.0f);
    // The name is the one already loaded, so only the texture scales are taken over and the count
    // stays at 1.
    files.terrain->deserializeAttributes(files.attributes("hills.png", 1, 2).get(), nullptr);
    EXPECT_EQ(countLoads(logger), 1);

    files.terrain->deserializeAttributes(files.attributes("missing.png", 1, 2).get(), nullptr);
    ASSERT_FALSE(logger.entries.empty());
    EXPECT_EQ(logger.entries.back().text, "could not open heightmap");
    EXPECT_EQ(logger.entries.back().hint, "missing.png");

    boost::intrusive_ptr<io::CAttributes> out(new io::CAttributes(files.driver.get()));
    files.terrain->serializeAttributes(out.get(), nullptr);
    // The failed name is not kept: the node still reports the heightmap whose grid it has,
    // together with its scales.
    EXPECT_EQ(out->getAttributeAsString("Heightmap"), "hills.png");
    EXPECT_EQ(out->getAttributeAsFloat("TextureScale2"), 2.0f);
}

TEST(TerrainTest, TextureScalesApplyToTheDrawnVertices) {
    TerrainScene terrain(5, 3);
    ASSERT_TRUE(terrain.load(flatImage(5)));
    terrain.terrain->setTextureScales(2, 0);
    // (1 - x s / 4, z s / 4); a second scale of 0 repeats the first.
    EXPECT_TRUE(near2(terrain.vertex(1, 3, video::EVA_TEXCOORD0), 0.5f, 1.5f));
    EXPECT_TRUE(near2(terrain.vertex(1, 3, video::EVA_TEXCOORD0 + 1), 0.5f, 1.5f));
    // The source coordinates stay unscaled, (1 - 1/4, 3/4), so a later change of scale starts from
    // them and does not multiply the previous one.
    EXPECT_TRUE(near2(terrain.vertex(1, 3, video::EVA_TEXCOORD0, true), 0.75f, 0.75f));
}

TEST(TerrainTest, CloneKeepsLevelsPatchSizeAndHeightmap) {
    TerrainFileScene files;
    // At most 2 levels and patches of 33 vertices. The clone must carry both over from the node,
    // as the checks on its levels and patch count show.
    boost::intrusive_ptr<CTerrainSceneNode> wide(
        new CTerrainSceneNode(files.fileSystem, 5, kAttributes, 2, 33, core::vector3df(1, 2, 3),
                              core::quaternion(), core::vector3df(1, 1, 1)));
    files.manager->getRootSceneNode()->addChild(wide);
    wide->deserializeAttributes(files.attributes("hills.png", 3, 0).get(), nullptr);
    boost::intrusive_ptr<video::CMaterial> material = testsupport::makeNamedMaterial("ground");
    wide->getMesh()->setMaterial(0, material, nullptr);

    auto copy = boost::dynamic_pointer_cast<CTerrainSceneNode>(wide->clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getMaxLod(), 2);
    EXPECT_EQ(copy->getGridSize(), 9);
    EXPECT_EQ(copy->getPatchesPerSide(), 0); // 33 vertices per patch side do not fit 9
    EXPECT_EQ(copy->getTextureScale1(), 3.0f);
    // Compared with the original and not with 5, since reading the attributes above may have
    // changed the original's id.
    EXPECT_EQ(copy->getID(), wide->getID());
    // The clone refers to the very same material object, not to an equal copy.
    EXPECT_EQ(copy->getMaterial(0), material);
}

TEST(TerrainTest, DrawsTheRenderBufferWithTheIdentity) {
    TerrainScene terrain;
    ASSERT_TRUE(terrain.load(flatImage(17)));
    terrain.placeCamera(core::vector3df(8, 10, 30), core::vector3df(8, 0, 8));
    terrain.terrain->registerPart(0);
    // Drops the calls made during loading and registering, so that the list holds only what render
    // does.
    terrain.scene.driver->calls.clear();
    terrain.terrain->render(1);
    // The world transform is the identity because the render buffer already holds transformed
    // vertices. The camera is about 24 from the centre of the single patch, so it is drawn at
    // level 0 with 16 x 16 x 6 = 1536 indices.
    EXPECT_EQ(terrain.scene.driver->calls,
              (std::vector<std::string>{"setTransform world at (0, 0, 0)", "setMaterial none",
                                        "draw type=6 first=0 count=1536"}));
}

} // namespace
