/*
 * Compiles small scene subtrees with a batch collecting driver and checks the records, the builder
 * steps and the driver state left behind. The nodes draw with whatever driver the scene manager
 * holds at that moment, so a draw lands in the collector only while a compile has put it in the
 * manager's place. The test scene's own driver logs its calls, and an empty log shows that nothing
 * got past the collector. Two builders write into one shared step log, which makes their
 * interleaving visible as a plain list of strings.
 */
#include "lumora/scene/BatchCollectingDriver.h"

#include "RenderListNodes.h"
#include "lumora/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::scene;
using scenetest::ListNode;

// A node that draws its own stream set (through its mesh buffer when it has one) with whatever driver
// the scene manager draws with now.
class DrawingNode : public ListNode {
public:
    // One triangle of three vertices. The primitive range is filled in first because the stream
    // set takes its vertex count from endVertex.
    DrawingNode(const char* name, std::vector<std::string>& log, uint32_t attributes)
        : ListNode(name, log, ERP_SOLID), streams(video::CVertexStreams::create(attributes)) {
        primitives.indexCount = 3;
        primitives.endVertex = 3;
        streams->setVertexCount(primitives.endVertex);
    }
    // The driver is looked up on each call, never stored: a pointer kept from construction would
    // send the draw to the scene's real driver during a compile.
    void render(uint32_t part) override {
        ListNode::render(part);
        if (meshBuffer)
            getSceneManager()->getVideoDriver()->drawMeshBuffer(meshBuffer);
        else
            getSceneManager()->getVideoDriver()->draw(streams, primitives, nullptr, nullptr);
    }

    // Null unless a test sets it; once set, the draw goes through drawMeshBuffer and the record is
    // expected to name the buffer.
    boost::intrusive_ptr<CMeshBuffer> meshBuffer;
    boost::intrusive_ptr<video::CVertexStreams> streams;
    video::CPrimitiveStream primitives;
};

// Notes its steps in a shared log.
class LoggingBuilder : public IBatchBuilder {
public:
    // The log is held by reference, so it has to outlive the builder; sharing one log between two
    // builders is what shows their relative order.
    LoggingBuilder(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    // The number of draws goes into the text, so the expected "first prepare 3" also proves that
    // the collecting was over before the first builder was asked.
    void prepare(CSceneManager*, std::vector<SDrawInfo>& draws, SRenderTree*) override {
        log_.push_back(name_ + " prepare " + std::to_string(draws.size()));
    }
    void build(CSceneManager*, std::vector<SDrawInfo>&, SRenderTree*) override {
        log_.push_back(name_ + " build");
    }
    void finish() override { log_.push_back(name_ + " finish"); }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

// Three drawing nodes sit under one group, and the collector has two builders. A test compiles the
// group or a node of its own.
class BatchCollectingDriverTest : public ::testing::Test {
protected:
    BatchCollectingDriverTest() {
        scene.manager->setRegisterer(nullptr);
        // Each mask has one bit per attribute. The sets differ in size and content, so a table
        // built for one node would be wrong for the others.
        const uint32_t sets[] = {
            1u << video::EVA_POSITION, 1u << video::EVA_POSITION | 1u << video::EVA_NORMAL,
            1u << video::EVA_POSITION | 1u << video::EVA_COLOR0 | 1u << video::EVA_NORMAL};
        const char* names[] = {"plain", "lit", "coloured"};
        for (int i = 0; i < 3; ++i) {
            nodes.push_back(new DrawingNode(names[i], renders, sets[i]));
            group->addChild(nodes.back());
        }
        scene.root()->addChild(group);
        // The order of registration is the order the step log is expected to show within each
        // phase.
        collector.getBuilders().push_back(&first);
        collector.getBuilders().push_back(&second);
    }

    // Declaration order matters here: the collector is initialised from the scene's manager and
    // driver, and the builders bind to the step log, so those members must come first.
    scenetest::TestScene scene{new scenetest::RecordingCuller(), 1};
    std::vector<std::string> renders;
    std::vector<std::string> steps;
    boost::intrusive_ptr<ISceneNode> group = new scenetest::TestNode();
    std::vector<boost::intrusive_ptr<DrawingNode>> nodes;
    CBatchCollectingDriver collector{scene.manager.get(), *scene.driver};
    LoggingBuilder first{"first", steps};
    LoggingBuilder second{"second", steps};
};

// Follows three draws from the nodes to their records, then looks at the builder steps and at what
// the scene is left with.
TEST_F(BatchCollectingDriverTest, EachDrawBecomesARecordWithItsOwnStreamTable) {
    // Calls logged while the scene was set up are dropped, so the check for an empty log below
    // speaks of the compile alone.
    scene.driver->calls.clear();
    collector.compile(group.get());
    ASSERT_EQ(collector.getDraws().size(), 3u);
    EXPECT_EQ(renders.size(), 3u);
    for (const SDrawInfo& record : collector.getDraws()) {
        // The cast holds because the compiled group has only DrawingNode children; a null node
        // stays null through it and is caught by the next line.
        const auto* node = static_cast<const DrawingNode*>(record.node);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(record.vertexStreams, node->streams);
        EXPECT_EQ(record.vertexCount, 3u);
        EXPECT_EQ(record.indexCount, 3u);
        EXPECT_EQ(record.primitiveType, video::EPT_TRIANGLES);
        EXPECT_EQ(record.boundingBox.MinEdge, core::vector3df(-1, -1, -1));
        // The table maps each attribute of the record's own set to its stream, and nothing else.
        ASSERT_TRUE(record.attributeTable);
        const video::CVertexStreams& streams = *node->streams;
        for (uint32_t attribute = 0; attribute < video::EVA_COUNT; ++attribute) {
            // The table is indexed by attribute and gives a position in the stream set. The bound
            // is asserted before the position is used, as a bad slot would read past the streams.
            const uint8_t slot = (*record.attributeTable)[attribute];
            if (slot == video::CVertexAttributeMap::kNoStream) continue;
            ASSERT_LT(slot, streams.getStreamCount()) << attribute;
            EXPECT_EQ(streams.begin()[slot].attribute, attribute);
        }
        // Without this check a table full of kNoStream would pass the loop above, since each
        // attribute would be skipped.
        EXPECT_NE((*record.attributeTable)[video::EVA_POSITION], video::CVertexAttributeMap::kNoStream);
    }
    // The draw order is the render lists'; the records are found by their nodes.
    const auto tableOf = [this](const char* name) {
        // Gives null for an unknown name, which the assertion after it catches before the tables
        // are dereferenced. The cast gives both returns the same type, as the lambda's deduction
        // requires.
        for (const SDrawInfo& record : collector.getDraws())
            if (std::string(record.node->getName()) == name) return record.attributeTable.get();
        return static_cast<const video::CVertexAttributeMap*>(nullptr);
    };
    ASSERT_TRUE(tableOf("plain") && tableOf("coloured"));
    EXPECT_EQ((*tableOf("plain"))[video::EVA_NORMAL], video::CVertexAttributeMap::kNoStream);
    EXPECT_NE((*tableOf("coloured"))[video::EVA_COLOR0], video::CVertexAttributeMap::kNoStream);
    // Different stream sets must not end up sharing one table object.
    EXPECT_NE(tableOf("plain"), tableOf("coloured"));

    // Every builder's first step before any second step; nothing reached the real driver.
    EXPECT_EQ(steps, (std::vector<std::string>{"first prepare 3", "second prepare 3", "first build",
                                               "first finish", "second build", "second finish"}));
    // The scene manager's flush, and the one of switching batched drawing back off.
    EXPECT_EQ(collector.getFlushCount(), 2u);
    EXPECT_TRUE(scene.driver->calls.empty());
    // The compile has handed the scene manager its own driver back.
    EXPECT_EQ(scene.manager->getVideoDriver(), scene.driver.get());
}

// A batch keeps an updatable source, so a record knows the mesh buffer it was drawn from.
TEST_F(BatchCollectingDriverTest, ADrawOfAMeshBufferRecordsTheBuffer) {
    // Only the middle node gets a buffer, made from its own streams and primitives; the other two
    // still draw plain streams, so their records must hold null.
    nodes[1]->meshBuffer = new CMeshBuffer(nodes[1]->streams, nodes[1]->primitives);
    collector.compile(group.get());
    ASSERT_EQ(collector.getDraws().size(), 3u);
    for (const SDrawInfo& record : collector.getDraws())
        EXPECT_EQ(record.node == nodes[1].get() ? nodes[1]->meshBuffer : nullptr, record.meshBuffer)
            << record.node->getName();
    EXPECT_EQ(nullptr, collector.getDrawnMeshBuffer()) << "only while it draws";
}

// Covers both starting states: off stays off, and on stays on. A compile that simply switched the
// option off at its end would pass the first half and fail the second.
TEST_F(BatchCollectingDriverTest, BatchedDrawingIsLeftAsItWas) {
    ASSERT_FALSE(collector.isOptionOn(video::EDO_BATCHING));
    collector.compile(group.get());
    EXPECT_FALSE(collector.isOptionOn(video::EDO_BATCHING));
    collector.setOption(video::EDO_BATCHING, true);
    collector.compile(group.get());
    EXPECT_TRUE(collector.isOptionOn(video::EDO_BATCHING));
}

// Two builders with three steps each give six entries even when there is nothing to batch. The
// fixture's three nodes hang under the same root, yet "prepare 0" shows that only the subtree
// passed in is collected.
TEST_F(BatchCollectingDriverTest, ASceneWithoutDrawsStillRunsEveryStep) {
    boost::intrusive_ptr<ISceneNode> empty = new scenetest::TestNode();
    scene.root()->addChild(empty);
    collector.compile(empty.get());
    EXPECT_TRUE(collector.getDraws().empty());
    EXPECT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[0], "first prepare 0");
}

} // namespace
