#pragma once

#include "zel/core/Handle.h"

#include <vector>

class SoundManager;

// Three looping ambience layers: two follow the camera's zoom over their ranges, the third plays alone
// in the campaign map and the lottery. Muting remembers the state for unmuting.
class AmbienceMixer {
public:
    enum State { kSilent = 0, kZoomLayers = 1, kCampaignMap = 2, kLottery = 3 };
    static constexpr int kLayerCount = 3;

    struct Layer {
        zel::DataHandle data;
        zel::EmitterHandle emitter;
        float zoomFrom = 1.0f;
        float zoomTo = 1.0f;
        float gain = 0.0f; // the gain last given to the emitter
    };

    explicit AmbienceMixer(SoundManager& sounds);
    ~AmbienceMixer();
    AmbienceMixer(const AmbienceMixer&) = delete;
    AmbienceMixer& operator=(const AmbienceMixer&) = delete;

    // The island camera's zoom as a share of its range.
    void SetZoom(float zoom);
    float GetZoom() const { return zoom_; }
    void SetState(int state);
    int GetState() const { return state_; }
    void SetMuted(bool muted);
    bool IsMuted() const { return muted_; }
    const Layer& GetLayer(int index) const { return layers_[index]; }

    // The gain of a layer over (from, to) at the zoom; a reversed range grows as the zoom falls.
    static float ZoomGain(float from, float to, float zoom);

private:
    void SetLayerGain(int layer, float gain);

    std::vector<Layer> layers_;
    SoundManager& sounds_;
    float zoom_ = 1.0f;
    bool muted_ = false;
    int rememberedState_ = kSilent;
    int state_ = kSilent;
    float fadeSeconds_;
};
