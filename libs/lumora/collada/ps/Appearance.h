#pragma once

#include "lumora/collada/ps/ParticleSystemContext.h"

namespace lumora {
namespace collada {
namespace ps {

// Birth colours and texture-sheet frames, and colour and texture-transform curves over life.
class PAppearance : public virtual IParticleSystemContext {
public:
    void* findParameter(int id);
    void reset() {}
    void initParticles(GNPSParticle* first, GNPSParticle* last);
    bool hasColorCurve() const { return colorCurve != nullptr; }

    // What one update carries from particle to particle: tu, tv, r, su, sv; a track writing fewer
    // values leaves the rest as the previous particle had them.
    struct SUpdate {
        float transform[5] = {0.0f, 0.0f, 0.0f, 1.0f, 1.0f};
    };
    bool hasCurves() const { return textureCurve || colorCurve; }
    void updateParticle(GNPSParticle& p, SUpdate& state);

    const SAnimation* textureCurve = nullptr;
    float textureCurvePeriod = 0.0f;
    const SAnimation* colorCurve = nullptr;
    float colorCurvePeriod = 0.0f;
    video::SColor color{255, 255, 255, 255};
    int32_t randomColor = 0;
    int32_t frameColumns = 1;
    int32_t frameRows = 1;
    int32_t frameCounter = 0;
    int32_t flipU = 0;
    int32_t flipV = 0;

private:
    bool flips(int32_t flip);
};

} // namespace ps
} // namespace collada
} // namespace lumora
