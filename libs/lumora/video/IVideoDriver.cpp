/*
 * Keeps the part of a video driver that does not depend on a graphics API: managers, transforms,
 * packed render and pass state, queries, options and resume listeners. State setters store a value
 * and raise a changed flag, while material and draw calls go on to the batcher. Work that needs
 * the API goes through the Impl calls, which sit behind the checks made here. A driver either owns
 * its managers or is built from another driver and borrows that one's, so the rest of the code
 * uses the plain manager pointers and need not know which case applies.
 */
#include "lumora/video/IVideoDriver.h"

#include "lumora/device/DeviceStub.h"
#include "lumora/video/AppendMeshBuffer.h"
#include "lumora/video/BatchMeshLink.h"
#include "lumora/video/Image.h"
#include "lumora/video/Video2DDriver.h"

#include <algorithm>

namespace lumora {
namespace video {
namespace {

// The light of every unused dynamic-light slot: an ambient light that adds nothing.
boost::intrusive_ptr<CLight> makeDefaultLight() {
    boost::intrusive_ptr<CLight> light(new CLight());
    light->Type = ELK_AMBIENT;
    light->AmbientColor = light->DiffuseColor = light->SpecularColor = SColorf(0.0f, 0.0f, 0.0f, 0.0f);
    light->InnerConeAngle = light->OuterConeAngle = 0.0f;
    light->falloff() = 0.0f;
    light->Flags &= ~CLight::ELF_CASTS_SHADOWS;
    return light;
}

} // namespace

// The plain manager pointers aim at the objects this driver owns. The shader manager is
// initialized in the body, once the members exist, because it is handed this driver.
IVideoDriver::IVideoDriver(CDeviceStub* device, const core::dimension2d<int32_t>& screenSize,
                           const boost::intrusive_ptr<IShaderManager>& shaderManager)
    : device_(device), screenSize_(screenSize), shaderManager_(shaderManager),
      ownTextureManager_(new CTextureManager(this)), textureManager_(ownTextureManager_.get()),
      defaultLight_(makeDefaultLight()), ownMaterialRendererManager_(new CMaterialRendererManager()),
      materialRendererManager_(ownMaterialRendererManager_.get()),
      ownGlobalParameters_(new CGlobalMaterialParameterManager(this)),
      globalParameters_(ownGlobalParameters_.get()) {
    if (shaderManager_) shaderManager_->init(this, true);
}

// Takes the source's manager pointers and leaves the owning members empty, so destroying this
// driver does not destroy the managers. The initializers copy no transforms, options or render
// state, and the default light is a separate object.
IVideoDriver::IVideoDriver(IVideoDriver* source)
    : device_(source->device_), screenSize_(source->screenSize_), shaderManager_(source->shaderManager_),
      sharedFrom_(source), textureManager_(source->textureManager_), defaultLight_(makeDefaultLight()),
      materialRendererManager_(source->materialRendererManager_),
      globalParameters_(source->globalParameters_) {
    // The shader manager keeps serving the source, which outlives this driver.
    findSharedGlobalParameters();
}

// Runs while the members, including owned managers, are still alive; they are destroyed after this
// body.
IVideoDriver::~IVideoDriver() {
    releaseDriverResources();
}

void IVideoDriver::setIdentity(const char* name, const char* vendor) {
    name_ = name;
    vendor_ = vendor;
}

// An out-of-range kind is ignored, which also guards the array index. The stored matrix changes
// last, so during setTransformImpl the array still holds the previous one.
void IVideoDriver::setTransform(E_TRANSFORMATION_STATE kind, const core::matrix4& matrix, uint32_t extra) {
    if (kind >= ETS_COUNT) return;
    setTransformImpl(kind, matrix, extra);
    transforms_[kind] = matrix;
}

boost::intrusive_ptr<IQuery> IVideoDriver::createQuery(E_QUERY_TYPE type) {
    return type < EQT_COUNT ? createQueryImpl(type) : nullptr;
}

// The active mark makes begin and end alternate: a second begin without an end returns false and
// never reaches beginQueryImpl.
bool IVideoDriver::beginQuery(IQuery* query) {
    if (!query || query->active_) return false;
    beginQueryImpl(*query);
    query->active_ = true;
    return true;
}

bool IVideoDriver::endQuery(IQuery* query) {
    if (!query || !query->active_) return false;
    endQueryImpl(*query);
    query->active_ = false;
    return true;
}

void IVideoDriver::setRenderStateField(detail::SStateField field, uint32_t value) {
    // The new value is packed into an empty word and read back, so both sides of the comparison
    // have passed through the same field. An unchanged value leaves the dirty flag alone.
    if (renderState_.get(field) == field.get(field.with(0, value))) return;
    renderState_.set(field, value);
    renderStateDirty_ = true;
}

void IVideoDriver::setClearStencil(uint8_t value) {
    setRenderStateField(detail::driver::ClearStencil, value);
}

void IVideoDriver::setColorMask(uint8_t mask) {
    setRenderStateField(detail::driver::ColorMask, mask);
}

// Replaces every field at once and marks the state dirty without comparing.
void IVideoDriver::setRenderState(const detail::driver::SRenderState& state) {
    renderState_ = state;
    renderStateDirty_ = true;
}

void IVideoDriver::setClearColor(const SColor& color) {
    if (color == renderState_.ClearColor) return;
    renderState_.ClearColor = color;
    renderStateDirty_ = true;
}

void IVideoDriver::setDepthFunction(uint32_t function) {
    const detail::SStateField field = detail::renderpass::DepthFunction;
    if (passState_.get(field) == field.get(field.with(0, function))) return;
    passState_.set(field, function);
    passStateChanged_ = true;
}

void IVideoDriver::setMaterial(const boost::intrusive_ptr<CMaterial>& material,
                               const boost::intrusive_ptr<CMaterialVertexAttributeMap>& attributeMap) {
    batcher_.setMaterial(material, attributeMap);
}

void IVideoDriver::draw(const boost::intrusive_ptr<CVertexStreams>& streams,
                        const CPrimitiveStream& primitives, IDriverData* data, IDriverData** outData) {
    batcher_.draw(streams, primitives, data, outData);
}

void IVideoDriver::drawMeshBuffer(const boost::intrusive_ptr<scene::CMeshBuffer>& buffer) {
    if (!buffer) return;
    // Holds a reference so that the buffer outlives the draw even if the caller's pointer is reset
    // meanwhile.
    const boost::intrusive_ptr<scene::CMeshBuffer> keep(buffer);
    // Starts as the current data, so a draw that writes nothing back causes no replacement below.
    IDriverData* returned = buffer->getDriverData();
    scene::CMeshBuffer* const outer = drawnMeshBuffer_;
    drawnMeshBuffer_ = buffer.get();
    draw(buffer->getVertexStreams(), buffer->getPrimitiveStream(), buffer->getDriverData(), &returned);
    // Restores the previous buffer instead of null, which keeps a nested draw from clearing the
    // outer one's.
    drawnMeshBuffer_ = outer;
    if (returned != buffer->getDriverData()) buffer->replaceDriverData(returned);
}

IDriverData* IVideoDriver::createMeshBufferLink(scene::CBatchMesh& mesh, uint32_t segment) {
    return new scene::CBatchMeshLink(mesh, segment);
}

// Listeners are stored as plain pointers and must be removed before they are destroyed. One added
// twice is told twice, and a single removal takes out both entries.
void IVideoDriver::addResumeListener(IDriverResumeListener* listener) {
    if (listener) resumeListeners_.push_back(listener);
}

void IVideoDriver::removeResumeListener(IDriverResumeListener* listener) {
    resumeListeners_.erase(std::remove(resumeListeners_.begin(), resumeListeners_.end(), listener),
                           resumeListeners_.end());
}

void IVideoDriver::notifyResume() {
    // A listener may remove listeners while it is told; a removed one is not told any more.
    const std::vector<IDriverResumeListener*> listeners = resumeListeners_;
    // The loop walks the copy, since erasing from the live list would invalidate its iterators.
    // With A, B and C registered, if A removes B, the search fails for B and C is still told. A
    // listener added meanwhile waits for the next resume.
    for (IDriverResumeListener* listener : listeners)
        if (std::find(resumeListeners_.begin(), resumeListeners_.end(), listener) != resumeListeners_.end())
            listener->onResume();
}

void IVideoDriver::releaseUnusedResources() {
    // The current material is cleared before the managers look for unused entries, so that this
    // driver's own use of it does not count.
    setMaterial(nullptr, nullptr);
    if (C2DDriver* driver2D = device_ ? device_->getVideo2DDriver() : nullptr) driver2D->reset();
    if (shaderManager_) shaderManager_->releaseUnusedDriverBindings();
    materialRendererManager_->removeUnusedRenderers(false);
    if (shaderManager_) shaderManager_->removeAll(false);
    lookupTables_.removeUnused(false);
}

// Returns the bits granted when switching on, and 0 when switching off. Asking for batching and
// mipmaps where only batching is allowed returns the batching bit alone.
uint32_t IVideoDriver::setOption(uint32_t mask, bool on) {
    if ((mask & EDO_STREAM_PROCESS_BUFFERS) != 0) processBufferUsageDirty_ = true;
    if (on) {
        // Worked out before options_ changes, because it is true only on the step from off to on;
        // asking again while batching is on does not notify the batcher.
        const bool startsBatching = (mask & allowedOptions_ & ~options_ & EDO_BATCHING) != 0;
        options_ |= mask & allowedOptions_;
        if (startsBatching) batcher_.batchingSwitchedOn();
        return mask & allowedOptions_;
    }
    options_ &= ~mask;
    // Flushes whenever the mask names batching, even if it was already off.
    if ((mask & EDO_BATCHING) != 0) flushBatch();
    return 0;
}

// Also clears the capabilities that build on the disabled one. For mipmap generation the option
// leaves the allowed set too, so a later setOption with EDO_MIPMAPS grants nothing and returns 0.
void IVideoDriver::disableFeature(uint32_t bit) {
    setCapability(bit, false);
    if (bit == EVDC_MIPMAP_GENERATION) {
        options_ &= ~uint32_t(EDO_MIPMAPS);
        allowedOptions_ &= ~uint32_t(EDO_MIPMAPS);
        setCapability(EVDC_COMPRESSED_MIPMAP_GENERATION, false);
    } else if (bit == EVDC_MAP_BUFFERS) {
        setCapability(EVDC_MAP_BUFFERS_FOR_READING, false);
        setCapability(EVDC_MAP_BUFFERS_FOR_WRITING, false);
    } else if (bit == EVDC_NPOT_TEXTURES) {
        setCapability(EVDC_NPOT_MIPMAPS, false);
    }
}

// Yields no image here, so callers must be ready for null.
boost::intrusive_ptr<CImage> IVideoDriver::createScreenShot() {
    return nullptr;
}

} // namespace video
} // namespace lumora
