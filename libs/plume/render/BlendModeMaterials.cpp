// BufferedRenderer, part: the slots' materials from the effects file.
#include "plume/render/BufferedRenderer.h"

#include "lumora/collada/ColladaDatabase.h"
#include "lumora/video/material/MaterialRenderer.h"

#include <cstring>

namespace plume {

void BufferedRenderer::createBlendModeMaterials(const char* effectsFile) {
    const lumora::collada::CColladaDatabase database(effectsFile);
    for (const char* effect : {kPlumeEffect, kPlumeVideoEffect, kPlumePostEffect}) {
        // A missing effect (or file) gives the engine's fallback renderer for all its slots.
        const boost::intrusive_ptr<lumora::video::CMaterialRenderer> renderer =
            database.constructEffect(driver_, effect, nullptr);
        if (!renderer) continue;
        for (const BlendSlotMaterial& row : kBlendSlotMaterials)
            if (std::strcmp(row.effect, effect) == 0)
                createBlendModeMaterial(renderer, row.slot, row.technique);
    }
}

} // namespace plume
