/*
 * Joins an emitter record of the database to a running particle system and shows it as a scene
 * node. initialize creates the system, copies the record's parameters and sets up the render data;
 * bindAnimations and bindForces then attach curves and forces and have no system to work on before
 * that. Materials belong in the node before bindAnimations, which takes its curves and parameter
 * ids from them. Each animation step advances the system, and each render has it fill vertices
 * that are drawn with the first material. The node unregisters and deletes the system when it is
 * destroyed.
 */
#include "lumora/collada/ParticleSystemSceneNode.h"

#include "lumora/animation/AnimationLibraryRecords.h"
#include "lumora/collada/AnimationBlock.h"
#include "lumora/collada/AnimationStreamingManager.h"
#include "lumora/collada/ForceSceneNode.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/collada/ps/ParticleSystemManager.h"
#include "lumora/core/Printer.h"
#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/INodeRegisterer.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/material/MaterialRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <strings.h>

namespace lumora {
namespace collada {
namespace {

using namespace ps;

// Emitter record fields.
constexpr uint32_t kEmitterName = 0x04;
constexpr uint32_t kScaleSizes = 0x08;
constexpr uint32_t kScaleVelocities = 0x09;
constexpr uint32_t kColor = 0x0C;
constexpr uint32_t kMaxParticles = 0x10;
constexpr uint32_t kShape = 0x14;
constexpr uint32_t kShapeSizes = 0x18;
constexpr uint32_t kLocalSpace = 0x2D;

// Instance data of an emitter: the count of force references, then a reference to their id texts.
constexpr uint32_t kForceReferences = 0x00;
constexpr uint32_t kReferenceSize = 4;

constexpr int kWarningLevel = 2;
constexpr uint8_t kColorParameterType = 6;
constexpr uint8_t kMatrixParameterType = 3;
constexpr float kMsPerSecond = 1000.0f;
// Tried in this order when a texture curve is looked for, so an earlier kind wins over a later
// one.
constexpr int32_t kTextureTransformKinds[] = {98, 99, 100, 101, 102};
constexpr int32_t kMaterialParameterKind = 97;
constexpr int32_t kMaterialColorKind = 29;
const char* const kDiffuseColorParameter = "__vovaduro_Diffuse_color";

// How a field is stored in the record. U8 and S8 both become int32_t parameters, and differ only
// in whether the top bit is a sign.
enum EFieldType { F32, I32, U8, S8, VEC3 };

// One parameter copied straight from the record: its byte offset there, the parameter id and the
// stored form.
struct SEmitterField {
    uint32_t offset;
    int id;
    EFieldType type;
};

// The particle count lands here as the record has it; createRenderData later overwrites it with
// the clamped one.
const SEmitterField kEmitterFields[] = {
    {0x10, EPSP_MAX_PARTICLES, I32},
    {0x14, EPSP_SHAPE, I32},
    {0x100, EPSP_ALPHA_SORT, U8},
    {0x1C, EPSP_BIRTH_RATE, F32},
    {0x20, EPSP_BIRTH_RATE_VARIATION, F32},
    {0x24, EPSP_LIFE, F32},
    {0x28, EPSP_LIFE_VARIATION, F32},
    {0x34, EPSP_SIZE, VEC3},
    {0x40, EPSP_SIZE_VARIATION, VEC3},
    {0x4C, EPSP_SIZE_SCALE, VEC3},
    {0x58, EPSP_SIZE_UNIFORM, U8},
    {0x59, EPSP_SIZE_SCALE_CURVE_ENABLED, U8},
    {0x5C, EPSP_SPEED, F32},
    {0x60, EPSP_SPEED_VARIATION, F32},
    {0x64, EPSP_SPEED_SCALE, F32},
    {0x68, EPSP_SPEED_SCALE_CURVE_ENABLED, U8},
    {0x6C, EPSP_DIRECTION, VEC3},
    {0x78, EPSP_DIRECTION_VARIATION, VEC3},
    {0x84, EPSP_ANGLE_MODE, U8},
    {0x85, EPSP_ALIGN_TO_VELOCITY, U8},
    {0x88, EPSP_ANGLE, F32},
    {0x8C, EPSP_ANGLE_VARIATION, F32},
    {0x90, EPSP_SPIN, F32},
    {0x94, EPSP_SPIN_VARIATION, F32},
    {0x98, EPSP_SPIN_SCALE, F32},
    {0x9C, EPSP_SPIN_SCALE_CURVE_ENABLED, U8},
    {0xA1, EPSP_ROTATION_AXIS_IN_NODE_SPACE, U8},
    {0xA4, EPSP_ROTATION_AXIS, VEC3},
    {0xB0, EPSP_ROTATION_AXIS_VARIATION, VEC3},
    {0xBC, EPSP_PIVOT, VEC3},
    {0xC8, EPSP_FLIP_U, S8},
    {0xC9, EPSP_FLIP_V, S8},
    {0xCC, EPSP_MOTION_RANDOM_SPEED, F32},
    {0xD0, EPSP_MOTION_RANDOM_SPEED_VARIATION, F32},
    {0xD4, EPSP_MOTION_RANDOM_SCALE, F32},
    {0xD8, EPSP_MOTION_RANDOM_CHANGE_TIME, F32},
    {0xDC, EPSP_MOTION_RANDOM_RANDOMNESS, F32},
    {0xE0, EPSP_MOTION_RANDOM_SCALE_CURVE_ENABLED, U8},
    {0xE4, EPSP_FRAME_COLUMNS, U8},
    {0xE5, EPSP_FRAME_ROWS, U8},
    {0xE6, EPSP_FRAME_COUNTER, U8},
    {0xE8, EPSP_FADE_IN_START, F32},
    {0xEC, EPSP_FADE_IN_END, F32},
    {0xF0, EPSP_FADE_OUT_START, F32},
    {0xF4, EPSP_FADE_OUT_END, F32},
    {0xF8, EPSP_COLOR_CURVE_PERIOD, F32},
    {0xFC, EPSP_TEXTURE_CURVE_PERIOD, F32},
};

struct SNamedCurve {
    const char* suffix;
    int id;
};

// The suffix is added to the emitter's id to form the animation's id: an emitter "smoke" looks for
// "smoke_size_lod".
const SNamedCurve kNamedCurves[] = {
    {"_particle_size_scale", EPSP_SIZE_SCALE_CURVE},
    {"_particle_speed_scale", EPSP_SPEED_SCALE_CURVE},
    {"_spin_scale", EPSP_SPIN_SCALE_CURVE},
    {"_motion_random_scale", EPSP_MOTION_RANDOM_SCALE_CURVE},
    {"_motion_random_change_time", EPSP_MOTION_RANDOM_CHANGE_TIME_CURVE},
    {"_motion_random_randomness", EPSP_MOTION_RANDOM_RANDOMNESS_CURVE},
    {"_birth_rate_lod", EPSP_BIRTH_RATE_LOD},
    {"_size_lod", EPSP_SIZE_LOD},
    {"_update_rate_lod", EPSP_UPDATE_RATE_LOD},
};

// The type of the argument chooses the type the slot is asked for, which is why callers cast to
// int32_t or uint8_t first. Without a slot the value is dropped.
template <class T> void setParameter(CParticleSystem& system, int id, const T& value) {
    if (T* slot = system.parameter<T>(id)) *slot = value;
}

// Whether the count floats of the emitter's values from the offset are finite numbers; a value that is
// not is refused (logged) and the parameter keeps its default: a NaN life would make particles
// immortal, a NaN size or speed empties the bounding box.
bool finiteFloats(const SResRecord& emitter, const SResRecord& values, uint32_t offset, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        // Floats lie four bytes apart: a vector at 0x34 is checked at 0x34, 0x38 and 0x3C.
        if (std::isfinite(values.f32(offset + i * static_cast<uint32_t>(sizeof(float))))) continue;
        // The name comes from the emitter, since the values may belong to another record, as the
        // shape sizes do.
        const char* name = emitter.text(kEmitterName);
        os::Printer::logf(ELL_ERROR, "emitter %s: a value at 0x%X is not a finite number; the default stays",
                          name ? name : "", offset + i * static_cast<uint32_t>(sizeof(float)));
        return false;
    }
    return true;
}

void copyField(CParticleSystem& system, const SResRecord& emitter, const SEmitterField& field) {
    switch (field.type) {
    case F32:
        if (finiteFloats(emitter, emitter, field.offset, 1))
            setParameter(system, field.id, emitter.f32(field.offset));
        return;
    case I32:
        setParameter(system, field.id, emitter.i32(field.offset));
        return;
    case U8:
        setParameter(system, field.id, static_cast<int32_t>(emitter.u8(field.offset)));
        return;
    case S8:
        // Going through int8_t keeps the sign: a byte of 0xFF becomes -1, not 255.
        setParameter(system, field.id, static_cast<int32_t>(static_cast<int8_t>(emitter.u8(field.offset))));
        return;
    case VEC3:
        // One bad component refuses the whole vector, so a parameter is never half from the record
        // and half default.
        if (!finiteFloats(emitter, emitter, field.offset, 3)) return;
        setParameter(system, field.id,
                     core::vector3df(emitter.f32(field.offset), emitter.f32(field.offset + 4),
                                     emitter.f32(field.offset + 8)));
        return;
    }
}

// The first animation of the library on the target of that kind (and parameter name, ignoring case).
const SAnimation* findByTarget(const SLibraryRecords& library, const char* target, int32_t kind,
                               const char* parameter = nullptr) {
    if (!target) return nullptr;
    for (const SAnimation& animation : library.animations) {
        // Only the channel that Targets points to is compared. The target name must match in case,
        // and a null parameter accepts any parameter name.
        const SChannel* channel = animation.Targets;
        if (!channel || channel->Property != kind || !channel->TargetName ||
            std::strcmp(channel->TargetName, target) != 0)
            continue;
        if (parameter && (!channel->ParameterName || strcasecmp(channel->ParameterName, parameter) != 0))
            continue;
        return &animation;
    }
    return nullptr;
}

// Ignores which target the animation belongs to, so it can return a curve made for another
// material. The first match in library order wins.
const SAnimation* findByParameter(const SLibraryRecords& library, int32_t kind, const char* parameter) {
    for (const SAnimation& animation : library.animations) {
        const SChannel* channel = animation.Targets;
        if (channel && channel->Property == kind && channel->ParameterName &&
            strcasecmp(channel->ParameterName, parameter) == 0)
            return &animation;
    }
    return nullptr;
}

// The checked animation of the database's animation record of that id.
const SAnimation* findById(const CColladaDatabase& database, const SLibraryRecords& library,
                           const std::string& id) {
    const SResRecord record = database.getAnimationById(id.c_str());
    if (!record) return nullptr;
    // The library's animations and channelRecords run in parallel. The record found by id is
    // recognised by its channel record, and the index of that channel is also the index of the
    // animation.
    const SResRecord channel = record.ref(dbrecord::kAnimationChannel);
    for (size_t i = 0; i < library.channelRecords.size(); ++i)
        if (library.channelRecords[i] == channel) return &library.animations[i];
    return nullptr;
}

} // namespace

IParticleSystemSceneNode::IParticleSystemSceneNode(const CColladaDatabase& database,
                                                   const core::vector3df& position,
                                                   const core::quaternion& rotation,
                                                   const core::vector3df& scale)
    : scene::ISceneNode(-1, position, rotation, scale), database_(database) {}

// Replaces the first material only; a node that has none yet stays without.
void IParticleSystemSceneNode::setMaterial(const boost::intrusive_ptr<video::CMaterial>& material) {
    if (!materials_.empty()) materials_[0] = material;
}

// Only keeps the records and announces the node to the root. There is no system until initialize,
// so getParameter returns null until then.
CParticleSystemSceneNode::CParticleSystemSceneNode(const CColladaDatabase& database,
                                                   const SResRecord& emitter, const SResRecord& instance,
                                                   CRootSceneNode* root)
    : IParticleSystemSceneNode(database, core::vector3df(0, 0, 0), core::quaternion(),
                               core::vector3df(1, 1, 1)),
      emitter_(emitter) {
    instanceDescription_ = instance;
    root_ = root;
    if (root) root->addParticleSystem(this);
    automaticCulling_ = 2;
    const char* name = emitter.text(kEmitterName);
    setName(name ? name : "");
}

CParticleSystemSceneNode::~CParticleSystemSceneNode() {
    if (system_) {
        // Unregistered before it is deleted, so that the manager is not left with a pointer to a
        // dead system.
        CParticleSystemManager::getInstance().unregisterParticleSystem(*system_);
        delete system_;
    }
    // The streaming manager may not exist, in which case there is nobody to return the block to.
    if (CAnimationStreamingManager* streaming = CAnimationStreamingManager::getInstance())
        streaming->releaseBlock(block_);
    // The curves given to the system point into this library, so it is deleted after the system.
    delete library_;
}

// An emitter without an id gives an empty string, so callers can build a std::string from the
// result or log it without a null test.
const char* CParticleSystemSceneNode::getUID() const {
    const char* id = emitter_.text(dbrecord::kId);
    return id ? id : "";
}

uint8_t CParticleSystemSceneNode::getEmitterKind() const {
    return emitter_.u8(dbrecord::kEmitterKind);
}

void CParticleSystemSceneNode::addMaterial(const boost::intrusive_ptr<video::CMaterial>& material) {
    if (material) materials_.push_back(material);
}

boost::intrusive_ptr<video::CMaterial> CParticleSystemSceneNode::getMaterial(uint32_t index) {
    return index < materials_.size() ? materials_[index] : nullptr;
}

// The address lies in the system, so it must not be used after the node is gone.
void* CParticleSystemSceneNode::getParameter(int id) {
    return system_ ? system_->getParameter(id) : nullptr;
}

void CParticleSystemSceneNode::readEmitterParameters() {
    CParticleSystem& system = *system_;
    // The bytes are passed from highest to lowest: 0x11223344 gives 0x11, 0x22, 0x33, 0x44.
    const uint32_t packed = emitter_.u32(kColor);
    setParameter(system, EPSP_COLOR,
                 video::SColor(static_cast<uint8_t>(packed >> 24), static_cast<uint8_t>(packed >> 16),
                               static_cast<uint8_t>(packed >> 8), static_cast<uint8_t>(packed)));
    for (const SEmitterField& field : kEmitterFields)
        copyField(system, emitter_, field);
    // Sizes the record does not resolve, that run past the image or are not numbers leave the defaults.
    const SResRecord sizes = emitter_.ref(kShapeSizes);
    const int32_t shape = emitter_.i32(kShape);
    // A box needs three floats (12 bytes), a cylinder two (8 bytes) and any other shape one (4
    // bytes). The check below covers just these, so a short size block is enough for a simple
    // shape.
    const uint32_t needed = shape == ps::EPSS_BOX ? 3 : shape == ps::EPSS_CYLINDER ? 2 : 1;
    if (!sizes.holds(0, needed * sizeof(float)) || !finiteFloats(emitter_, sizes, 0, needed)) return;
    // The first float goes to the depth whatever the shape is.
    setParameter(system, EPSP_SHAPE_DEPTH, sizes.f32(0));
    if (shape == ps::EPSS_BOX) {
        setParameter(system, EPSP_SHAPE_WIDTH, sizes.f32(4));
        setParameter(system, EPSP_SHAPE_HEIGHT, sizes.f32(8));
    } else if (shape == ps::EPSS_CYLINDER) {
        // A cylinder's second float is its height, where a box has its width; the width parameter
        // is not touched.
        setParameter(system, EPSP_SHAPE_HEIGHT, sizes.f32(4));
    }
}

void CParticleSystemSceneNode::initialize(video::IVideoDriver* driver, uint32_t mask,
                                          const boost::intrusive_ptr<scene::CMeshBuffer>& geometry) {
    // A second call changes nothing, so the driver, mask and geometry of the first call stay.
    if (system_) return;
    system_ = CParticleSystemManager::getInstance().createParticleSystem(getEmitterKind());
    system_->localSpace = emitter_.u8(kLocalSpace) != 0;
    system_->scaleSizes = emitter_.u8(kScaleSizes) != 0;
    system_->scaleVelocities = emitter_.u8(kScaleVelocities) != 0;
    // Has to come before createRenderData, or the raw particle count of the record would replace
    // the clamped one.
    readEmitterParameters();
    driver_ = driver;
    vertexAttributeMask_ = mask;
    particleGeometry_ = geometry;
    // Points at the system's own box, so later reads follow the simulation without a copy. It is
    // null when the system offers none.
    boundingBox_ = system_->parameter<core::aabbox3df>(EPSP_BOUNDING_BOX);
    createRenderData(emitter_.i32(kMaxParticles));
    // The system keeps the address of the node's matrix and so sees each move of the node, which
    // therefore has to outlive it.
    system_->worldMatrix = &getAbsoluteTransformation();
}

// Kinds 0 and 3 draw quads and kind 1 draws the mesh given to initialize. Other kinds draw
// nothing, but still get a clamped particle count.
void CParticleSystemSceneNode::createRenderData(int32_t maxParticles) {
    if (!system_) return;
    const uint8_t kind = getEmitterKind();
    // Replaces any geometry that was passed in. It also makes sure a template exists, which
    // getQuadIndexBuffer needs further down.
    if (kind == 0 || kind == 3) particleGeometry_ = getQuadTemplate(driver_, vertexAttributeMask_);
    const bool drawn = (kind == 0 || kind == 1 || kind == 3) && particleGeometry_;
    // The storage follows the count: a system that draws nothing keeps no more particles than a
    // one-vertex template could draw.
    const video::CVertexStreams* streams = drawn ? particleGeometry_->getVertexStreams().get() : nullptr;
    // A vertex count of 0 is treated as 1 by the clamp, which gives the largest count for systems
    // that do not draw.
    const int32_t fitting =
        clampParticleCount(maxParticles, streams ? streams->getVertexCount() : 0, getUID());
    setParameter(*system_, EPSP_MAX_PARTICLES, fitting);
    if (!drawn) return;
    const boost::intrusive_ptr<video::IBuffer> indices =
        kind == 1 ? getMeshIndexBuffer(driver_, fitting, particleGeometry_)
                  : getQuadIndexBuffer(driver_, fitting);
    // The slot takes a plain pointer, and particleGeometry_ is what keeps the mesh alive behind
    // it.
    setParameter(*system_, EPSP_PARTICLE_GEOMETRY, particleGeometry_.get());
    setParameter(*system_, EPSP_INDEX_BUFFER, indices);
}

void CParticleSystemSceneNode::bindMaterialCurves(const SLibraryRecords& library) {
    // A database whose animation header word says so keeps its material curves to itself.
    if (database_.getRoot().i32(dbrecord::kRootStreamedAnimations) != 0) return;
    CAnimationStreamingManager* streaming = CAnimationStreamingManager::getInstance();
    // Each material writes the same slots of the system, so with several materials the curves of
    // the last one remain.
    for (const boost::intrusive_ptr<video::CMaterial>& material : materials_) {
        const char* id = material->getName();
        if (streaming && !library.animations.empty()) {
            SAnimationBlockRequest request;
            request.library = &database_;
            request.animations = &library.animations;
            request.clip = database_.getAnimationClip(0);
            // Falls back to the default clip when the database has no clip 0.
            if (!request.clip) request.clip = CAnimationStreamingManager::defaultClip(database_);
            const int32_t start = request.clip.i32(dbrecord::kClipStart);
            const int32_t end = request.clip.i32(dbrecord::kClipEnd);
            // The request is for the clip's start, held between 0 and its end: start -20 and end
            // 500 give 0, start 100 and end 500 give 100, start 100 and end 50 give 50.
            request.time = static_cast<uint32_t>(std::max(0, std::min(std::max(start, 0), end)));
            // The node keeps one block, the one the system samples its keys from: a block that no
            // longer serves is given back as the holder takes the next.
            streaming->getBlock(request, block_);
            if (block_) setParameter(*system_, EPSP_ANIMATION_DATA, block_->getSegmentData());
        }
        const video::CMaterialRenderer* renderer = material->getRenderer();
        const uint16_t colorId = renderer ? renderer->getParameterIDByType(kColorParameterType) : 0xFFFF;
        const video::SShaderParameterDef* colorDef = renderer ? renderer->getParameterDef(colorId) : nullptr;
        // Three tries, from most to least specific: the renderer's colour parameter on this
        // material, then a colour animation on this material, then the diffuse colour parameter on
        // any target.
        const SAnimation* colorCurve =
            colorDef ? findByTarget(library, id, kMaterialParameterKind, colorDef->Name.c_str()) : nullptr;
        if (!colorCurve) colorCurve = findByTarget(library, id, kMaterialColorKind);
        if (!colorCurve)
            colorCurve = findByParameter(library, kMaterialParameterKind, kDiffuseColorParameter);
        // Stored even when null, so binding again also clears a colour curve that no longer
        // applies.
        setParameter(*system_, EPSP_COLOR_CURVE, colorCurve);
        const SAnimation* textureCurve = nullptr;
        for (int32_t kind : kTextureTransformKinds)
            if (!textureCurve) textureCurve = findByTarget(library, id, kind);
        setParameter(*system_, EPSP_TEXTURE_CURVE, textureCurve);
        // Remembered for render, which resets the material's texture matrix only when there is a
        // curve.
        hasTextureCurve_ = textureCurve != nullptr;
    }
}

// A curve that the database lacks leaves its parameter as it was.
void CParticleSystemSceneNode::bindNamedCurves(const SLibraryRecords& library) {
    const std::string id = getUID();
    for (const SNamedCurve& named : kNamedCurves)
        if (const SAnimation* curve = findById(database_, library, id + named.suffix))
            setParameter(*system_, named.id, curve);
}

void CParticleSystemSceneNode::bindAnimations(bool share, const SProcessBufferSettings& settings) {
    if (!system_) return;
    if (database_) {
        // The library is read anew on each call and the curves are bound to the new one; this
        // member owns it, because the system only gets pointers into it.
        delete library_;
        library_ = new SLibraryRecords();
        readLibraryRecords(database_, *library_);
        bindMaterialCurves(*library_);
        bindNamedCurves(*library_);
        // Tested after the named curves are bound, since the update rate curve is one of them. Its
        // presence turns sharing off whatever the caller asked for.
        if (system_->updateRateCurve) {
            if (share)
                os::Printer::logf(kWarningLevel,
                                  "[%s] shareProcessBuffer[true] is incompatible with update rate lod. Using "
                                  "shareProcessBuffer[false].",
                                  getUID());
            share = false;
        }
    }
    const video::CMaterialRenderer* renderer =
        !materials_.empty() && materials_[0] ? materials_[0]->getRenderer() : nullptr;
    // Looked up once here so that render need not search the renderer for each draw; 0xFFFF stands
    // for no such parameter.
    colorParameter_ = renderer ? renderer->getParameterIDByType(kColorParameterType) : 0xFFFF;
    textureMatrixParameter_ = renderer ? renderer->getParameterIDByType(kMatrixParameterType) : 0xFFFF;
    setParameter(*system_, EPSP_MATERIAL, materials_.empty() ? nullptr : materials_[0]);
    setParameter(*system_, EPSP_SHARE_PROCESS_BUFFER, static_cast<uint8_t>(share));
    setParameter(*system_, EPSP_PROCESS_BUFFER_SETTINGS, settings);
    setParameter(*system_, EPSP_VERTEX_ATTRIBUTE_MASK, static_cast<int32_t>(vertexAttributeMask_));
    // Comes last, so that the system restarts with all the parameters and curves set above.
    system_->reset();
}

void CParticleSystemSceneNode::bindForces(scene::ISceneNode* searchRoot) {
    const SResList references = SResList::of(instanceDescription_, kForceReferences, kReferenceSize);
    // One entry for each reference, null where nothing is found, so an index in this list matches
    // the index of the reference. The list is sized even when nothing can be bound.
    forces_.assign(static_cast<size_t>(references.size()), nullptr);
    if (!searchRoot || !system_) return;
    for (int32_t i = 0; i < references.size(); ++i) {
        const char* id = references[i].text(0);
        const boost::intrusive_ptr<scene::ISceneNode> holder =
            id ? searchRoot->getSceneNodeFromUID(id) : nullptr;
        if (!holder) continue;
        // The reference names a holder, and the forces are its direct children. Every force child
        // is added to the system, but the list remembers only the last one of each holder.
        for (const scene::ISceneNode& child : holder->getChildren()) {
            if (child.getType() != ESNT_DATABASE_FORCE) continue;
            // The child list hands out read-only nodes; binding changes the system, not the node.
            auto& force = const_cast<CForceSceneNode&>(static_cast<const CForceSceneNode&>(child));
            force.addToParticleSystem(*this);
            forces_[static_cast<size_t>(i)] = &force;
        }
    }
}

void CParticleSystemSceneNode::animate(float elapsedMs) {
    // A node whose animated flag is off keeps its particles frozen, and the time that passes
    // meanwhile is not made up later.
    if (!system_ || !(getFlags() & scene::ESNF_ANIMATED)) return;
    scene::CSceneManager* manager = getSceneManager();
    scene::CCameraSceneNode* camera = manager ? manager->getActiveCamera() : nullptr;
    // Fetched again at each step because the active camera can change; the system gets null when
    // there is no camera.
    system_->viewMatrix = camera ? &camera->getViewMatrix() : nullptr;
    // The system counts in seconds: 16 ms become 0.016.
    system_->update(elapsedMs / kMsPerSecond);
}

void CParticleSystemSceneNode::animateAnimators(uint32_t elapsedMs) {
    // The animators run first, so this step of the particles already uses what they changed.
    scene::ISceneNode::animateAnimators(elapsedMs);
    animate(static_cast<float>(elapsedMs));
}

bool CParticleSystemSceneNode::registerPart(uint32_t part) {
    return registerInPass(part, scene::ERP_TRANSPARENT);
}

// Returns true even when nothing is registered: a hidden node, an empty system or a missing
// material is an ordinary case here.
bool CParticleSystemSceneNode::registerInPass(uint32_t part, uint32_t pass) {
    scene::CSceneManager* manager = getSceneManager();
    if (!manager || !system_ || !isEffectivelyVisible() || system_->particles.empty()) return true;
    // Nodes without geometry or material have nothing to draw.
    if (!particleGeometry_ || materials_.empty() || !manager->getRegisterer()) return true;
    manager->getRegisterer()->registerNodeForRendering(this, part, materials_[0], nullptr, pass, nullptr,
                                                       scene::INodeRegisterer::kNodeLayer);
    return true;
}

void CParticleSystemSceneNode::render(uint32_t) {
    scene::CSceneManager* manager = getSceneManager();
    video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
    if (!driver || !system_ || !particleGeometry_ || materials_.empty() || !materials_[0]) return;
    const auto& templateStreams = particleGeometry_->getVertexStreams();
    if (!templateStreams) return;
    // The world transform is identity because the system already has the node's matrix through
    // worldMatrix; setting it here as well would apply it twice.
    driver->setTransform(video::ETS_WORLD, core::matrix4());
    // Each particle takes a full copy of the template: 250 quads need 4 * 250 = 1000 vertices.
    const auto vertices =
        static_cast<uint32_t>(templateStreams->getVertexCount() * system_->particles.size());
    // Any other status ends the render here, without the endProcessBuffer call that pairs with a
    // begin that succeeded.
    if (system_->beginProcessBuffer(vertices) != video::EPBS_DONE) return;
    if (const boost::intrusive_ptr<video::CVertexStreams> streams = system_->getVertexStreams())
        streams->updateFlags(false);
    // Belongs between beginProcessBuffer and endProcessBuffer, which enclose the use of the
    // buffer.
    const SParticleDrawDescription draw = system_->fillVertices();
    const boost::intrusive_ptr<video::CMaterial>& material = materials_[0];
    // With a texture curve bound to the system, the material's own matrix is made identity so that
    // it adds no transform of its own.
    if (hasTextureCurve_ && textureMatrixParameter_ != 0xFFFF)
        material->setParameter(textureMatrixParameter_, 0, core::matrix4());
    // Likewise the material's colour becomes plain white while a colour curve is bound. Both
    // values are set before setMaterial hands the material to the driver.
    if (system_->hasColorCurve() && colorParameter_ != 0xFFFF)
        material->setParameter(colorParameter_, 0, video::SColor(255, 255, 255, 255));
    driver->setMaterial(material, nullptr);
    // An empty result skips the draw only; the process buffer is still closed below.
    if (draw.streams && draw.primitives && draw.primitives->indexCount > 0)
        driver->draw(draw.streams, *draw.primitives, nullptr, nullptr);
    system_->endProcessBuffer();
}

const core::aabbox3df& CParticleSystemSceneNode::getBoundingBox() const {
    // One static box serves all nodes, so the next call on any of them overwrites the result; copy
    // it to keep it.
    static core::aabbox3df s_LocalBox;
    if (!boundingBox_) {
        s_LocalBox = core::aabbox3df();
        return s_LocalBox;
    }
    const core::vector3df t = getAbsoluteTransformation().getTranslation();
    // Takes only the node's translation off the absolute box, not its rotation or scale: with the
    // node at x = 10, a box from 8 to 13 becomes -2 to 3.
    s_LocalBox = core::aabbox3df(boundingBox_->MinEdge - t, boundingBox_->MaxEdge - t);
    return s_LocalBox;
}

// Hands out the system's live box, which changes with the simulation, or a constant default box
// when there is none.
const core::aabbox3df& CParticleSystemSceneNode::getAbsoluteBoundingBox() {
    static const core::aabbox3df kEmpty;
    return boundingBox_ ? *boundingBox_ : kEmpty;
}

} // namespace collada
} // namespace lumora
