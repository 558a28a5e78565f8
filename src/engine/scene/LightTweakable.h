#pragma once

#include "lumora/scene/LightSceneNode.h"

#include "twf/debugger/Tweakable.h"

#include <boost/intrusive_ptr.hpp>

// The scene's main light for the development tool, named "Light": its position and its ambient and
// diffuse colours as tweakable copies, written back to the light when the tool changed one.
class LightTweakable : public twf::debugger::Tweakable {
public:
    // A missing light leaves the copies at zero and Apply without effect.
    explicit LightTweakable(const boost::intrusive_ptr<lumora::scene::CLightSceneNode>& light);

    // Writes the three copies to the light, when there is one.
    void Apply();
    void onTweaked(const void*, int32_t) override { Apply(); }

private:
    float position_[3] = {};
    float ambient_[4] = {};
    float diffuse_[4] = {};
    boost::intrusive_ptr<lumora::scene::CLightSceneNode> light_;
};
