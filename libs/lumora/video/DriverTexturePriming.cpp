// Priming: drawing one point with a new texture, so that the graphics API takes it in at once rather
// than in the middle of a later frame.
#include "lumora/device/DeviceStub.h"
#include "lumora/video/IVideoDriver.h"
#include "twf/task/TaskManager.h"
#include "twf/thread/Thread.h"

#include <cstring>
#include <new>

namespace lumora {
namespace video {
namespace {

// The default renderer "Force Commit Texture": technique n samples a texture of type n.
constexpr uint32_t kForceCommitTextureRenderer = 17;
const char* const kPrimingParameterNames[] = {"texture1d", "texture2d", "texture3d", "textureCube",
                                              "textureRect"};
constexpr uint32_t kPointAttributes = 1u << EVA_POSITION;
constexpr uint16_t kPrimingPositionComponents = 3;
constexpr uint32_t kPointBytes = kPrimingPositionComponents * sizeof(float);

} // namespace

std::unique_ptr<IVideoDriver::SPrimingObjects> IVideoDriver::makePrimingObjects() {
    static_assert(sizeof(kPrimingParameterNames) / sizeof(kPrimingParameterNames[0]) == kPrimableTextureTypes,
                  "one texture parameter per primable type");
    std::unique_ptr<SPrimingObjects> objects(new SPrimingObjects());
    objects->Renderer = materialRendererManager_->getRenderer(
        materialRendererManager_->getDefaultRendererID(*this, kForceCommitTextureRenderer, true));
    if (!objects->Renderer) return nullptr;
    auto* origin = new (std::nothrow) uint8_t[kPointBytes]();
    const boost::intrusive_ptr<IBuffer> point =
        origin ? createBuffer(EBT_VERTEX, EBU_STATIC, kPointBytes, origin, true) : nullptr;
    if (!point) return nullptr;
    point->bind(EBBF_DRAW, 0);
    objects->Point = CVertexStreams::create(kPointAttributes);
    if (!objects->Point) return nullptr;
    SVertexStreamData position;
    position.buffer = point;
    position.valueType = EVAVT_FLOAT;
    position.componentCount = kPrimingPositionComponents;
    position.stride = kPointBytes;
    objects->Point->setStreamData(&position, kPointAttributes, false);
    objects->Point->setVertexCount(1);
    CMaterialRenderer* renderer = objects->Renderer.get();
    objects->AttributeMap = CMaterialVertexAttributeMap::create(renderer, objects->Point);
    for (uint32_t type = 0; type < kPrimableTextureTypes; ++type)
        objects->Parameters[type] = renderer->getParameterID(kPrimingParameterNames[type]);
    return objects;
}

void IVideoDriver::primeTexture(const boost::intrusive_ptr<ITexture>& texture, uint32_t bindFlags) {
    if (!texture || !isOptionOn(EDO_PRIME_TEXTURES) || texture->getType() >= kPrimableTextureTypes) return;
    if (!twf::Thread::isMainThread()) {
        // The graphics thread primes it; the task keeps the texture meanwhile. Without a graphics
        // thread the task runs here at once, where nothing may draw.
        twf::TaskDefaultBehavior<CPU_GRAPHICS_TASK>::Push(twf::makeTask(
            [texture]() {
                IVideoDriver* driver = texture->getDriver();
                if (driver && twf::Thread::isMainThread()) driver->primeTexture(texture);
            },
            true));
        return;
    }
    const bool batching = isOptionOn(EDO_BATCHING);
    if (batching) setOption(EDO_BATCHING, false);
    if (!priming_) priming_ = makePrimingObjects();
    const boost::intrusive_ptr<CMaterial> material =
        priming_ ? materialRendererManager_->getSharedMaterial(priming_->Renderer->getID(), true) : nullptr;
    if (material && material->getRenderer() == priming_->Renderer.get()) {
        const uint8_t type = static_cast<uint8_t>(texture->getType());
        const boost::intrusive_ptr<CMaterial> savedMaterial = batcher_.getCurrentMaterial();
        const uint8_t savedTechnique = batcher_.getCurrentTechnique();
        const boost::intrusive_ptr<CMaterialVertexAttributeMap> savedMap = batcher_.getCurrentAttributeMap();
        material->setParameter(priming_->Parameters[type], 0, texture.get());
        // The drivers draw the material's own technique: the one sampling this type.
        material->setTechnique(type);
        batcher_.bindMaterial(material, type, priming_->AttributeMap);
        CPrimitiveStream point;
        point.indexCount = 1;
        point.endVertex = 1;
        point.primitiveType = EPT_POINTS;
        draw(priming_->Point, point, nullptr, nullptr);
        material->setParameter(priming_->Parameters[type], 0, static_cast<ITexture*>(nullptr));
        // Bound back as it was, technique included, without going through the batch.
        if (savedMaterial)
            batcher_.bindMaterial(savedMaterial, savedTechnique, savedMap);
        else
            batcher_.setCurrentMaterial(nullptr, CDrawBatcher::kNoTechnique, nullptr);
    }
    if (batching) setOption(EDO_BATCHING, true);
}

} // namespace video
} // namespace lumora
