/*
 * Turns the force records of a scene database into scene nodes whose settings steer particle
 * forces. Each constructor copies its kind's values from the record's data block into a settings
 * block held by the node. addToParticleSystem then hands the address of that block to a new proxy,
 * so later changes to the settings or to the matrix they point at reach forces already added. The
 * exchangeAttributes overrides move the same settings to or from an attribute set, one call list
 * serving both directions. The matrix is pointed at once the settings block exists, and may be
 * redirected to another node afterwards.
 */
#include "lumora/collada/ForceSceneNode.h"

#include "lumora/collada/ParticleSystemSceneNode.h"
#include "lumora/core/Printer.h"
#include "lumora/io/IAttributes.h"

#include <cmath>
#include <initializer_list>

namespace lumora {
namespace collada {
namespace {

// Offsets within the 16-byte force record. The absolute flag is the single byte right after the
// kind byte at 0x08, and the data reference fills the last word.
constexpr uint32_t kForceName = 0x04;
constexpr uint32_t kForceIsAbsolute = 0x09;
constexpr uint32_t kForceData = 0x0C;

// The overloads are chosen by the field's type, so changing the type of a setting also changes the
// attribute type it is stored as.
void exchange(io::IAttributes& attributes, bool out, const char* name, float& value) {
    if (out)
        attributes.addFloat(name, value, false);
    else
        value = attributes.getAttributeAsFloat(name);
}

void exchange(io::IAttributes& attributes, bool out, const char* name, int32_t& value) {
    if (out)
        attributes.addInt(name, value, false);
    else
        value = attributes.getAttributeAsInt(name);
}

void exchange(io::IAttributes& attributes, bool out, const char* name, uint8_t& value) {
    if (out)
        attributes.addBool(name, value != 0, false);
    else
        value = attributes.getAttributeAsBool(name) ? 1 : 0;
}

// Consecutive floats of the data block from the offset on, one per field. A value that is not a
// finite number is refused (logged): its field keeps its default, as NaN would spread to every
// particle the force moves.
void readFloats(const CForceSceneNode& force, const SResRecord& data, uint32_t offset,
                std::initializer_list<float*> fields) {
    for (float* field : fields) {
        const float value = data.f32(offset);
        if (std::isfinite(value))
            *field = value;
        else
            os::Printer::logf(ELL_ERROR,
                              "force %s: the value at %u is not a finite number; the default stays",
                              force.getUID(), offset);
        // The offset advances even past a refused value, so one bad float does not shift the
        // fields after it. From offset 0, two fields read bytes 0 and 4.
        offset += sizeof(float);
    }
}

} // namespace

// The parameters belong to the derived class and are not constructed yet while this runs, so the
// reference may be bound here but not used. That is why the matrix is left to the derived
// constructor.
CForceSceneNode::CForceSceneNode(const CColladaDatabase& database, const SResRecord& force,
                                 ps::SForceParameters& parameters)
    : scene::ISceneNode(-1, core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1, 1, 1)),
      database_(database), description_(force), isAbsolute_(force.u8(kForceIsAbsolute) != 0),
      parameters_(parameters) {
    const char* name = force.text(kForceName);
    setName(name ? name : "");
}

const core::aabbox3df& CForceSceneNode::getBoundingBox() const {
    static const core::aabbox3df kEmpty;
    return kEmpty;
}

// Falls back to an empty string for a record without an id, so the result can go straight into a
// %s format, as readFloats does.
const char* CForceSceneNode::getUID() const {
    const char* id = description_.text(dbrecord::kId);
    return id ? id : "";
}

SResRecord CForceSceneNode::getData() const {
    return description_.ref(kForceData);
}

// Stores an address, not a copy, so the force sees the node's later movements without another
// call.
void CForceSceneNode::pointMatrix() {
    parameters_.matrix = isAbsolute_ ? &getRelativeTransformation() : &getAbsoluteTransformation();
}

// A null source leaves the current matrix in place. An absolute force then points into the source
// without holding a reference on it, so the source has to outlive that use.
void CForceSceneNode::setTransformSource(scene::ISceneNode* source) {
    if (!source) return;
    parameters_.matrix = isAbsolute_ ? &source->getRelativeTransformation() : &getAbsoluteTransformation();
}

// Points the matrix back at this node, which drops a source set earlier; call setTransformSource
// after this, and again after deserializing.
void CForceSceneNode::setIsAbsolute(bool on) {
    isAbsolute_ = on;
    pointMatrix();
}

void CForceSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const {
    if (!out) return;
    out->addBool("isAbsolute", isAbsolute_, false);
    // The shared routine is non-const because it also reads settings in; with true it only copies
    // them out, so the node stays unchanged.
    const_cast<CForceSceneNode*>(this)->exchangeAttributes(*out, true);
}

void CForceSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*) {
    if (!in) return;
    setIsAbsolute(in->getAttributeAsBool("isAbsolute"));
    exchangeAttributes(*in, false);
}

// A node without a particle system is skipped silently. Nothing checks for an earlier call, so
// calling twice for one system adds two proxies.
template <class Force> void CForceSceneNodeOf<Force>::addToParticleSystem(IParticleSystemSceneNode& node) {
    if (ps::CParticleSystem* system = node.getParticleSystem())
        system->addForce(new ps::PForceProxy<Force>(&settings_, this));
}

// The member above is defined in this source file, where other translation units cannot
// instantiate it, so a new force kind needs its own line here.
template class CForceSceneNodeOf<ps::PGravity>;
template class CForceSceneNodeOf<ps::PWind>;
template class CForceSceneNodeOf<ps::PDeflector>;
template class CForceSceneNodeOf<ps::PVortex>;

CGravitySceneNode::CGravitySceneNode(const CColladaDatabase& database, const SResRecord& force)
    : CForceSceneNodeOf(database, force) {
    const SResRecord data = getData();
    readFloats(*this, data, 0, {&settings_.strength, &settings_.decay});
    settings_.type = data.i32(8);
}

void CGravitySceneNode::exchangeAttributes(io::IAttributes& attributes, bool out) {
    exchange(attributes, out, "decay", settings_.decay);
    exchange(attributes, out, "strength", settings_.strength);
    exchange(attributes, out, "type", settings_.type);
}

CWindSceneNode::CWindSceneNode(const CColladaDatabase& database, const SResRecord& force)
    : CForceSceneNodeOf(database, force) {
    const SResRecord data = getData();
    readFloats(*this, data, 0, {&settings_.strength, &settings_.decay});
    settings_.type = data.i32(8);
    // The integer type at byte 8 splits the floats into two runs; this one reads bytes 12, 16 and
    // 20.
    readFloats(*this, data, 12, {&settings_.turbulence, &settings_.frequency, &settings_.scale});
}

void CWindSceneNode::exchangeAttributes(io::IAttributes& attributes, bool out) {
    exchange(attributes, out, "type", settings_.type);
    exchange(attributes, out, "strength", settings_.strength);
    exchange(attributes, out, "decay", settings_.decay);
    exchange(attributes, out, "turbulence", settings_.turbulence);
    exchange(attributes, out, "frequency", settings_.frequency);
    exchange(attributes, out, "scale", settings_.scale);
}

CDeflectorSceneNode::CDeflectorSceneNode(const CColladaDatabase& database, const SResRecord& force)
    : CForceSceneNodeOf(database, force) {
    // The order of this list is the record layout: bounce at byte 0 through length at byte 24.
    // Reordering it would load values into the wrong settings.
    readFloats(*this, getData(), 0,
               {&settings_.bounce, &settings_.variation, &settings_.chaos, &settings_.friction,
                &settings_.inheritVelocity, &settings_.width, &settings_.length});
}

void CDeflectorSceneNode::setTransformSource(scene::ISceneNode* source) {
    if (source) settings_.matrix = &source->getRelativeTransformation();
}

void CDeflectorSceneNode::exchangeAttributes(io::IAttributes& attributes, bool out) {
    exchange(attributes, out, "bounce", settings_.bounce);
    exchange(attributes, out, "variation", settings_.variation);
    exchange(attributes, out, "chaos", settings_.chaos);
    exchange(attributes, out, "friction", settings_.friction);
    exchange(attributes, out, "inheritVelocity", settings_.inheritVelocity);
    exchange(attributes, out, "width", settings_.width);
    exchange(attributes, out, "length", settings_.length);
}

CVortexSceneNode::CVortexSceneNode(const CColladaDatabase& database, const SResRecord& force)
    : CForceSceneNodeOf(database, force) {
    const SResRecord data = getData();
    readFloats(*this, data, 0,
               {&settings_.axialDrop, &settings_.adRange, &settings_.adFalloff, &settings_.adDamping,
                &settings_.orbitalSpeed, &settings_.osRange, &settings_.osFalloff, &settings_.osDamping,
                &settings_.omAngularVelocity, &settings_.omRange, &settings_.omFalloff,
                &settings_.omDamping});
    // The twelve floats above fill bytes 0 to 47, so the single-byte values begin at 48.
    constexpr uint32_t kMotionType = 48;
    constexpr uint32_t kClockwise = 49;
    constexpr uint32_t kLimitedRange = 50;
    settings_.orbitalMotionType = data.u8(kMotionType);
    settings_.clockwise = data.u8(kClockwise) != 0 ? 1 : 0;
    settings_.limitedRange = data.u8(kLimitedRange) != 0 ? 1 : 0;
}

void CVortexSceneNode::exchangeAttributes(io::IAttributes& attributes, bool out) {
    exchange(attributes, out, "axialDrop", settings_.axialDrop);
    exchange(attributes, out, "adRange", settings_.adRange);
    exchange(attributes, out, "adFalloff", settings_.adFalloff);
    exchange(attributes, out, "adDamping", settings_.adDamping);
    exchange(attributes, out, "orbitalSpeed", settings_.orbitalSpeed);
    exchange(attributes, out, "osRange", settings_.osRange);
    exchange(attributes, out, "osFalloff", settings_.osFalloff);
    exchange(attributes, out, "osDamping", settings_.osDamping);
    exchange(attributes, out, "orbitalMotionType", settings_.orbitalMotionType);
    exchange(attributes, out, "omAngularVelocity", settings_.omAngularVelocity);
    exchange(attributes, out, "omRange", settings_.omRange);
    exchange(attributes, out, "omFalloff", settings_.omFalloff);
    exchange(attributes, out, "omDamping", settings_.omDamping);
    exchange(attributes, out, "clockwise", settings_.clockwise);
    exchange(attributes, out, "limitedRange", settings_.limitedRange);
}

} // namespace collada
} // namespace lumora
