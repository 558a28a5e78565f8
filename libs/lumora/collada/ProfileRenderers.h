#pragma once

#include "lumora/collada/ColladaFactory.h"
#include "lumora/scene/ResRecord.h"
#include "lumora/video/RenderState.h"
#include "lumora/video/material/MaterialRenderer.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace lumora {
namespace video {
class IVideoDriver;
} // namespace video

namespace collada {

class CRendererAssembly;

// The rendering profiles an effect describes itself for: fixed function (its passes' shaders are
// fixed-function states), programmable (each pass names its programs and their defines) and the null
// driver's (empty shaders numbered in creation order). Each gives where its description lies in the
// effect, how its passes are laid out, how a pass gets its shader and how a binding finds its shader
// parameter.
struct SProfileGLESTraits;
struct SProfileGLES2Traits;
struct SProfileNullTraits;

// The renderer named name from every effect of the list: the first effect builds its techniques, the
// later ones add theirs and their bindings; the renderer of that name when it exists already. Null
// (logged) when nothing could be built.
template <class Traits>
boost::intrusive_ptr<video::CMaterialRenderer>
createMaterialRendererForProfile(const CColladaDatabase& database, video::IVideoDriver* driver,
                                 const char* name, const SEffectList& effects, CRootSceneNode* root,
                                 CColladaFactory* factory);

// The renderer for the driver's profile: fixed function for driver types 0x7, programmable for 0x18,
// null for 0; none for any other type.
boost::intrusive_ptr<video::CMaterialRenderer>
createMaterialRenderer(const CColladaDatabase& database, video::IVideoDriver* driver, const char* name,
                       const SEffectList& effects, CRootSceneNode* root, CColladaFactory* factory);

// The engine render state of a stored render-state block of a pass.
video::detail::renderpass::SRenderState convertRenderStates(const SResRecord& block);

} // namespace collada
} // namespace lumora
