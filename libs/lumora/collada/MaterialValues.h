#pragma once

#include "lumora/math/Matrix4.h"
#include "lumora/scene/ResRecord.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialRenderer.h"

#include <cstdint>

namespace lumora {
namespace video {
class IVideoDriver;
} // namespace video

namespace collada {

class CColladaDatabase;
class CRootSceneNode;

// The parameter types of the database's effects and materials.
enum E_COLLADA_PARAMETER_TYPE : uint32_t {
    ECPT_INT = 0,
    ECPT_INT2,
    ECPT_INT3,
    ECPT_INT4,
    ECPT_FLOAT,
    ECPT_FLOAT2,
    ECPT_FLOAT3,
    ECPT_FLOAT4,
    ECPT_FLOAT2X2,
    ECPT_FLOAT3X3,
    ECPT_FLOAT4X4,
    ECPT_MATRIX_TEXTURE,
    ECPT_SAMPLER1D,
    ECPT_SAMPLER2D,
    ECPT_SAMPLER3D,
    ECPT_SAMPLERCUBE,
    ECPT_SAMPLERRECT,
    ECPT_COLOR,
    ECPT_COLORF,
    ECPT_LIGHT,
    ECPT_SURFACE,
    ECPT_URL,
    ECPT_TECHNIQUE,
    ECPT_COUNT
};

// "int" … "technique"; "unknown" past the table.
const char* getColladaParameterTypeName(uint32_t type);
// Whether a value of the collada type may be given to a parameter of the renderer value type.
bool isColladaTypeAccepted(uint32_t valueType, uint32_t colladaType);
// The renderer value type the collada type's data is read as; ESPVT_NONE for none.
uint32_t getColladaSourceValueType(uint32_t colladaType);
// The renderer value type a parameter of the collada type is stored as; ESPVT_NONE for none.
uint32_t getColladaValueType(uint32_t colladaType);

// The texture transformation of (offset u, offset v, rotation in degrees, scale u, scale v).
core::matrix4 makeTextureMatrix(const float values[5]);
// Whether the 16 floats are the identity within 1e-6.
bool isNearIdentity(const float values[16]);

// Where the values of an effect or material go: a material, or a renderer's default values. Messages
// name the renderer.
struct SParameterValueContext {
    const CColladaDatabase* database = nullptr;
    video::IVideoDriver* driver = nullptr;
    CRootSceneNode* root = nullptr;
    const char* rendererName = "";
};

// Gives the parameter id of the target the value of the parameter entry, after the element-count and
// type checks (logged); false when the entry was skipped.
bool setParameterValue(const SParameterValueContext& context,
                       const boost::intrusive_ptr<video::CMaterial>& target, uint16_t id,
                       const SResRecord& entry);
bool setParameterValue(const SParameterValueContext& context,
                       const boost::intrusive_ptr<video::CMaterialRenderer>& target, uint16_t id,
                       const SResRecord& entry);

} // namespace collada
} // namespace lumora
