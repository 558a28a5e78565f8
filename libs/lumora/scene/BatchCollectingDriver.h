#pragma once

#include "lumora/scene/DrawInfo.h"
#include "lumora/scene/IBatchCompiler.h"
#include "lumora/video/BatchDriver.h"

#include <list>
#include <vector>

namespace lumora {
namespace scene {

class CSceneManager;
class ISceneNode;
struct SRenderTree;

// Receives the draws a collecting driver recorded. Every builder's prepare runs before any build; each
// builder's finish follows its build at once.
class IBatchBuilder {
public:
    virtual ~IBatchBuilder() = default;
    virtual void prepare(CSceneManager* manager, std::vector<SDrawInfo>& draws, SRenderTree* tree) = 0;
    virtual void build(CSceneManager* manager, std::vector<SDrawInfo>& draws, SRenderTree* tree) = 0;
    virtual void finish() = 0;
};

// Static batching's driver: the scene manager draws a subtree with it, each draw call becomes a record
// and nothing reaches the graphics API; the builders then make batched geometry of the records.
class CBatchCollectingDriver : public video::IBatchDriver, public IBatchCompiler {
public:
    CBatchCollectingDriver(CSceneManager* manager, video::IVideoDriver& realDriver);
    ~CBatchCollectingDriver() override;

    // Collects everything the root and its descendants draw, then hands the records to the builders.
    void compile(ISceneNode* root);
    // Hands the records to every builder.
    void notifyBuilders();

    void draw(const boost::intrusive_ptr<video::CVertexStreams>& streams,
              const video::CPrimitiveStream& primitives, video::IDriverData* data,
              video::IDriverData** outData) override;
    // Remembers the material as the draws' own: with batching on, the current material is the
    // binding's shared batch material, which every record would otherwise share.
    void setMaterial(const boost::intrusive_ptr<video::CMaterial>& material,
                     const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& attributeMap) override;
    // Counts the flush; nothing is pending.
    void flushBatch() override { ++flushCount_; }

    video::IVideoDriver* getDriver() override { return this; }
    void end() override { notifyBuilders(); }

    void batchHook1() override {}
    void batchHook2() override {}
    void batchHook3() override {}
    void batchHook4() override {}
    void batchHook5() override {}

    // The builders; the caller owns them and keeps them alive while the driver compiles.
    std::list<IBatchBuilder*>& getBuilders() { return builders_; }
    const std::vector<SDrawInfo>& getDraws() const { return draws_; }
    uint32_t getFlushCount() const { return flushCount_; }
    SRenderTree* getRenderTree() const { return renderTree_; }

private:
    SRenderTree* renderTree_ = nullptr;
    CSceneManager* manager_;
    std::vector<SDrawInfo> draws_;
    boost::intrusive_ptr<video::CMaterial> sourceMaterial_;
    boost::intrusive_ptr<video::CMaterialVertexAttributeMap> sourceAttributeMap_;
    uint32_t flushCount_ = 0;
    std::list<IBatchBuilder*> builders_;
};

} // namespace scene
} // namespace lumora
