/*
 * Pins the rules by which drawInfoLess ranks two draws and checks that sortDrawInfos gives the
 * same result as a stable sort with that comparison. The rules are tried from the strongest down:
 * layer, then missing materials and their nodes, then batch order or vertex count. The fixture's
 * small records drive the single comparisons, while the last test fills real scene::SDrawInfo
 * records at random, sorts two copies and compares them place by place. Both record types go
 * through the same comparison template.
 */
#include "lumora/scene/DrawInfoOrder.h"
#include "lumora/scene/DrawInfoSort.h"

#include "EngineEnvironment.h"
#include "lumora/video/VertexStreams.h"
#include "support/MaterialFixtures.h"
#include "support/RecordingVideoDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;
using testsupport::RendererBuilder;
using testsupport::ShaderDouble;

// The fields of a batch driver's draw record that the order reads.
struct SDraw {
    const void* node = nullptr;
    boost::intrusive_ptr<CMaterial> material;
    boost::intrusive_ptr<CVertexStreams> vertexStreams;
    int32_t renderingLayer = 0;
};

// Technique indices in the order the builder adds them below. Materials a and b share kFirst,
// while other uses the second shader through kSecond.
enum { kFirst, kSecond };

class DrawInfoOrderTest : public lumoratest::EngineTest {
protected:
    SDraw draw(int32_t layer, const boost::intrusive_ptr<CMaterial>& material, uint32_t vertices,
               const void* node = nullptr) {
        SDraw record;
        record.node = node;
        record.material = material;
        // The streams declare a position but get no buffer; the order needs only the vertex count
        // set on them.
        record.vertexStreams = CVertexStreams::create(1u << EVA_POSITION);
        record.vertexStreams->setVertexCount(vertices);
        record.renderingLayer = layer;
        return record;
    }

    // Members are built in declaration order, and each initialiser uses earlier ones: shaders need
    // the driver, the renderer needs the shaders, the materials need the renderer. Moving one up
    // would read a member that is not built yet.
    testsupport::RecordingVideoDriver driver;
    boost::intrusive_ptr<IShader> first{new ShaderDouble(1, "first", &driver)};
    boost::intrusive_ptr<IShader> second{new ShaderDouble(2, "second", &driver)};
    boost::intrusive_ptr<CMaterialRenderer> renderer = RendererBuilder()
                                                           .technique("First")
                                                           .pass(first, std::vector<uint16_t>{})
                                                           .technique("Second")
                                                           .pass(second, std::vector<uint16_t>{})
                                                           .build(&driver, "order");
    boost::intrusive_ptr<CMaterial> a = CMaterial::allocate(renderer, "a", kFirst);
    boost::intrusive_ptr<CMaterial> b = CMaterial::allocate(renderer, "b", kFirst);
    boost::intrusive_ptr<CMaterial> other = CMaterial::allocate(renderer, "other", kSecond);
};

TEST_F(DrawInfoOrderTest, HigherLayersFirstWhateverTheMaterials) {
    // Layer 3 goes before layer 1 although it has 100 vertices against 4, so the layer is weighed
    // before the counts. Swapping the arguments must give false, or the comparison would not be a
    // strict order.
    EXPECT_TRUE(scene::drawInfoLess(draw(3, a, 100), draw(1, other, 4)));
    EXPECT_FALSE(scene::drawInfoLess(draw(1, other, 4), draw(3, a, 100)));
}

TEST_F(DrawInfoOrderTest, CompatibleMaterialsGoByVertexCount) {
    EXPECT_TRUE(scene::drawInfoLess(draw(0, a, 4), draw(0, b, 6)));
    EXPECT_FALSE(scene::drawInfoLess(draw(0, b, 6), draw(0, a, 4)));
}

TEST_F(DrawInfoOrderTest, IncompatibleMaterialsGoByTheirBatchOrder) {
    ASSERT_FALSE(CMaterial::isBatchCompatible(*a, a->getTechnique(), *other, other->getTechnique(),
                                              scene::kBatchCompatibilityExclusions, false));
    // The vertex counts would say the other way round for one of the two orders.
    const bool firstBefore = CMaterial::batchOrderLess(*a, *other);
    // The two directions must differ. If the batch order called these materials equal, the
    // expectations below would not show that it decides.
    ASSERT_NE(firstBefore, CMaterial::batchOrderLess(*other, *a));
    EXPECT_EQ(scene::drawInfoLess(draw(0, a, 100), draw(0, other, 4)), firstBefore);
    EXPECT_EQ(scene::drawInfoLess(draw(0, other, 4), draw(0, a, 100)), CMaterial::batchOrderLess(*other, *a));
}

TEST_F(DrawInfoOrderTest, MissingMaterialsGoFirstThenByNode) {
    // Elements of one array have ordered addresses, so the first is certain to compare below the
    // second. The counts 9 and 1 oppose that order, which shows that the node decides here.
    const int nodes[2] = {};
    EXPECT_TRUE(scene::drawInfoLess(draw(0, nullptr, 9), draw(0, a, 1)));
    EXPECT_FALSE(scene::drawInfoLess(draw(0, a, 1), draw(0, nullptr, 9)));
    EXPECT_TRUE(scene::drawInfoLess(draw(0, nullptr, 9, &nodes[0]), draw(0, nullptr, 1, &nodes[1])));
    EXPECT_FALSE(scene::drawInfoLess(draw(0, nullptr, 1, &nodes[1]), draw(0, nullptr, 9, &nodes[0])));
}

// Records of a few layers, nodes, materials (two of them batching with none of the others, some
// missing) and vertex counts, with many ties: the fast sort leaves them as the stable sort does.
TEST_F(DrawInfoOrderTest, TheKeyedSortKeepsTheStableSortsOrder) {
    constexpr int kRecords = 2000;
    constexpr uint32_t kVertexCounts = 5;
    constexpr int kLayers = 3;
    constexpr uint32_t kOneWithoutStreamsIn = 8;
    const int nodes[4] = {};
    const boost::intrusive_ptr<CMaterial> materials[] = {a,
                                                         b,
                                                         other,
                                                         nullptr,
                                                         CMaterial::allocate(renderer, "c", kFirst),
                                                         CMaterial::allocate(renderer, "d", kSecond)};
    // A fixed seed gives the same records on every run, so a failing place can be reproduced.
    std::mt19937 random(7);
    std::vector<scene::SDrawInfo> records(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        scene::SDrawInfo& record = records[i];
        record.nodeData = reinterpret_cast<void*>(uintptr_t(i) + 1); // the record's identity
        // Only the address matters: an int lies behind it, not a scene node, so the pointer must
        // not be followed.
        record.node =
            reinterpret_cast<scene::ISceneNode*>(const_cast<int*>(&nodes[random() % std::size(nodes)]));
        record.material = materials[random() % std::size(materials)];
        // About one record in eight keeps null streams, and others get a count of 0, so the sort
        // meets both cases.
        if (random() % kOneWithoutStreamsIn != 0) {
            const boost::intrusive_ptr<CVertexStreams> streams = CVertexStreams::create(1u << EVA_POSITION);
            streams->setVertexCount(random() % kVertexCounts);
            record.setVertexStreams(streams);
        }
        record.renderingLayer = int32_t(random() % kLayers);
    }
    std::vector<scene::SDrawInfo> expected = records;
    // Layers, nodes, materials and counts (or no streams) allow at most 3 * 4 * 6 * 6 = 432
    // combinations for 2000 records, so ties are certain. A stable sort leaves tied records in
    // their original order.
    std::stable_sort(expected.begin(), expected.end(), scene::drawInfoLess<scene::SDrawInfo>);
    scene::sortDrawInfos(records);
    ASSERT_EQ(records.size(), expected.size());
    // Tied records differ only in nodeData, so comparing it also catches two equal records that
    // changed places.
    for (size_t i = 0; i < records.size(); ++i)
        ASSERT_EQ(records[i].nodeData, expected[i].nodeData) << "place " << i;
}

} // namespace
