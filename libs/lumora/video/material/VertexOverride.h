#pragma once

#include "lumora/math/Matrix4.h"

#include <cstdint>

namespace lumora {
namespace video {
class CMaterial;
class CVertexStreams;
class IShader;
class IVideoDriver;
} // namespace video

namespace core {

// The vertex attributes a shader reads, in its list's order (ascending mask bits without a list). Held
// in place: the drivers ask for them on every draw.
struct SShaderAttributes {
    uint8_t Values[UINT8_MAX]; // a shader lists at most that many
    uint8_t Count = 0;
    const uint8_t* begin() const { return Values; }
    const uint8_t* end() const { return Values + Count; }
};
SShaderAttributes getShaderAttributes(const video::IShader& shader);

// Writes vertices [first, end) of the source streams into the destination streams from
// destinationFirst on, for the attributes pass 0 of the material's technique reads that the
// destination carries and the mask asks for: positions and directions through the driver's world
// matrix (positions decoded first), texture coordinates 0-7 decoded and then moved by the texture
// matrix of the stage-0 parameters the shader ties to them (texture matrices, the first texture's own
// coordinate scale and offset, scale and offset values), colours and instance ids copied;
// attributes without source stream get defaults ((0, 0), (0, 1, 0), the material's diffuse colour or
// white, 0). Positions read Float or Short, texture coordinates Float or Short, directions Float, Short
// or Byte; other types write nothing.
void overrideVertexStreams(const uint8_t* sourceMap, const video::CVertexStreams& source, uint32_t first,
                           uint32_t end, const uint8_t* destinationMap,
                           const video::CVertexStreams& destination, const video::CMaterial& material,
                           uint8_t technique, const video::IVideoDriver& driver, uint32_t destinationFirst,
                           uint32_t attributeMask);
// Whether overrideVertexStreams converts every stream the source feeds the shader with.
bool canOverrideVertexStreams(const uint8_t* sourceMap, const video::CVertexStreams& source,
                              const video::IShader& shader);

// Positions (three Float or Short components) through the row-vector matrix into three floats each;
// the position after the last written vertex. Directions likewise, 3x3 part only, Short scaled by
// 1/32767 and Byte by 1/127.
uint8_t* copyTransformedPositions(uint8_t* out, uint32_t outStride, const uint8_t* in, uint32_t inStride,
                                  uint32_t valueType, uint32_t count, const matrix4& matrix);
uint8_t* copyTransformedDirections(uint8_t* out, uint32_t outStride, const uint8_t* in, uint32_t inStride,
                                   uint32_t valueType, uint32_t count, const matrix4& matrix);

} // namespace core
} // namespace lumora
