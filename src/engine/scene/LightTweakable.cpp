/*
 * Keeps plain float copies of a light's values for the tool and writes them back on a change. The
 * copies are read from the light once, at construction.
 */
#include "engine/scene/LightTweakable.h"

namespace {

// The order r, g, b, a must match ToColour.
void CopyColour(const lumora::video::SColorf& colour, float* out) {
    out[0] = colour.r;
    out[1] = colour.g;
    out[2] = colour.b;
    out[3] = colour.a;
}

lumora::video::SColorf ToColour(const float* in) {
    return lumora::video::SColorf(in[0], in[1], in[2], in[3]);
}

} // namespace

LightTweakable::LightTweakable(const boost::intrusive_ptr<lumora::scene::CLightSceneNode>& light)
    : light_(light) {
    setName("Light");
    addParameter("lightPosition", KIND_FLOAT3, position_);
    addParameter("ambientColor", KIND_FLOAT4, ambient_);
    addParameter("diffuseColor", KIND_FLOAT4, diffuse_);
    // The parameters are already registered here, so the tool lists them even without a light.
    if (!light) return;
    const lumora::core::vector3df& position = light->getPosition();
    position_[0] = position.X;
    position_[1] = position.Y;
    position_[2] = position.Z;
    CopyColour(light->getLightData().AmbientColor, ambient_);
    CopyColour(light->getLightData().DiffuseColor, diffuse_);
}

// Writes all three values even when one changed, so a change made to the light elsewhere since
// construction is overwritten.
void LightTweakable::Apply() {
    if (!light_) return;
    light_->setPosition(lumora::core::vector3df(position_[0], position_[1], position_[2]));
    light_->getLightData().AmbientColor = ToColour(ambient_);
    light_->getLightData().DiffuseColor = ToColour(diffuse_);
}
