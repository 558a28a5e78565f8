/*
 * Turns the draw calls of a scene subtree into records and passes them to the batch builders
 * instead of drawing. compile builds the render tree and lets the scene manager draw with this
 * driver; setMaterial and draw are called during that pass, and end hands the result over through
 * notifyBuilders. Each record combines the draw's arguments with state set earlier: source
 * material, world transform and the manager's current node.
 */
#include "lumora/scene/BatchCollectingDriver.h"

#include "lumora/scene/ISceneNode.h"
#include "lumora/scene/SRenderTree.h"
#include "lumora/scene/SceneManager.h"

namespace lumora {
namespace scene {

CBatchCollectingDriver::CBatchCollectingDriver(CSceneManager* manager, video::IVideoDriver& realDriver)
    : IBatchDriver(realDriver), manager_(manager) {}

CBatchCollectingDriver::~CBatchCollectingDriver() {
    draws_.clear();
    if (renderTree_) SRenderTree::release(renderTree_);
}

// Any earlier render tree is released before a new one is made. Batching is switched on just for
// the pass and put back afterwards, so a caller that already had it on keeps it on.
void CBatchCollectingDriver::compile(ISceneNode* root) {
    if (!manager_ || !root) return;
    if (renderTree_) SRenderTree::release(renderTree_);
    renderTree_ = SRenderTree::create();
    if (renderTree_) root->buildRenderTree(renderTree_);
    const bool wasBatching = isOptionOn(video::EDO_BATCHING);
    if (!wasBatching) setOption(video::EDO_BATCHING, true);
    manager_->drawIntoCollector(root, *this);
    if (!wasBatching) setOption(video::EDO_BATCHING, false);
}

void CBatchCollectingDriver::notifyBuilders() {
    // Builders share the same draws by non-const reference, so what one changes in prepare is seen
    // by the later ones and by each build.
    for (IBatchBuilder* builder : builders_)
        builder->prepare(manager_, draws_, renderTree_);
    for (IBatchBuilder* builder : builders_) {
        builder->build(manager_, draws_, renderTree_);
        builder->finish();
    }
}

void CBatchCollectingDriver::setMaterial(
    const boost::intrusive_ptr<video::CMaterial>& material,
    const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& attributeMap) {
    // Kept before the base class call, since draw records these and not the material the base ends
    // up with.
    sourceMaterial_ = material;
    sourceAttributeMap_ = attributeMap;
    IBatchDriver::setMaterial(material, attributeMap);
}

void CBatchCollectingDriver::draw(const boost::intrusive_ptr<video::CVertexStreams>& streams,
                                  const video::CPrimitiveStream& primitives, video::IDriverData* data,
                                  video::IDriverData** outData) {
    SDrawInfo record;
    if (manager_) {
        int32_t layer = 0;
        record.node = manager_->getCurrentRenderEntry(&record.nodeData, &layer);
        record.renderingLayer = layer;
    }
    record.material = sourceMaterial_;
    record.attributeMap = sourceAttributeMap_.get();
    // Without a material the record carries kNoTechnique, and that value is also used for the
    // table lookup below.
    const uint8_t technique = record.material ? record.material->getTechnique() : SDrawInfo::kNoTechnique;
    const video::CVertexAttributeMap* passTable =
        record.attributeMap ? record.attributeMap->get(technique, 0) : nullptr;
    // Each record keeps the table of its own streams: records of different stream sets never share one.
    if (passTable)
        record.attributeTable = passTable;
    else
        record.attributeTable = video::CVertexAttributeMap::create(streams.get());
    // Without a node the record keeps its default box.
    if (record.node) record.boundingBox = record.node->getAbsoluteBoundingBox();
    record.extra = data;
    record.meshBuffer = getDrawnMeshBuffer();
    record.setVertexStreams(streams);
    record.setPrimitives(primitives);
    record.modelMatrix = getTransform(video::ETS_WORLD);
    record.technique = technique;
    draws_.push_back(std::move(record));
    // The caller gets its own data back, as no driver data is made here.
    if (outData) *outData = data;
}

} // namespace scene
} // namespace lumora
