#pragma once

namespace lumora {
namespace collada {

// The names under which vertex attribute maps and fixed-function render states store their
// enumerations in attribute containers. Each table is indexed by the enumeration value and ends with a
// null entry; the texts are matched exactly when read back ("Substract" and the trailing blank of
// "TangentSpace Point Light " included).
const char* const* getVertexAttributeNames();  // "Position", "TexCoord0" … "InstanceId"
const char* const* getComponentTypeNames();    // "Byte" … "Float"
const char* const* getShadeModelNames();       // "Flat", "Smooth"
const char* const* getFogModeNames();          // "None", "Linear", "Exp", "Exp2"
const char* const* getHintNames();             // "Fastest", "Nicest", "Don't Care"
const char* const* getTextureEnvModeNames();   // "Modulate" … "Combine"
const char* const* getCombineOperationNames(); // "Modulate" … "DOT3 RGB"
const char* const* getCombineSourceNames();    // "Texture", "Constant", "Previous", "Primary Color"
const char* const* getCombineOperandNames();   // "Source Color" … "1 - Source Alpha"
const char* const* getTexGenNames();           // "None", "Simple Sphere Map", "Sphere Map"
const char* const* getColorGenNames();         // "None" … "TangentSpace Point Light "

} // namespace collada
} // namespace lumora
