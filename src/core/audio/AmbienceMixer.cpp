/*
 * Sets the gains of three looping emitters from a state, a zoom and a mute flag. The loops start
 * muted in the constructor, and from then on only their gains change here. SetState picks the
 * audible layers, SetZoom blends the first two, and both go through SetLayerGain, which fades over
 * one shared time. While muted, state and zoom are still recorded, so unmuting can restore the
 * mix.
 */
#include "core/audio/AmbienceMixer.h"

#include "core/audio/SoundManager.h"
#include "core/constants/ConstantsTable.h"

AmbienceMixer::AmbienceMixer(SoundManager& sounds)
    : layers_(kLayerCount), sounds_(sounds),
      fadeSeconds_(ConstantsTable::GetInstance().Get(ConstantId::WorldSoundFadeSeconds).GetFloat()) {
    const ConstantsTable& constants = ConstantsTable::GetInstance();
    const ConstantId names[kLayerCount] = {ConstantId::AmbienceLayer0, ConstantId::AmbienceLayer1,
                                           ConstantId::AmbienceLayer2};
    layers_[0].zoomFrom = constants.Get(ConstantId::AmbienceLayer0From).GetFloat();
    layers_[0].zoomTo = constants.Get(ConstantId::AmbienceLayer0To).GetFloat();
    layers_[1].zoomFrom = constants.Get(ConstantId::AmbienceLayer1From).GetFloat();
    layers_[1].zoomTo = constants.Get(ConstantId::AmbienceLayer1To).GetFloat();
    for (int i = 0; i < kLayerCount; ++i) {
        layers_[i].data = sounds_.GetData(constants.Get(names[i]).GetString().c_str(), true);
        layers_[i].emitter = sounds_.StartMutedLoop(layers_[i].data);
    }
    // Needs the emitters started above. In the silent state the SetZoom call only stores the zoom.
    SetState(kSilent);
    SetZoom(1.0f);
}

AmbienceMixer::~AmbienceMixer() = default;

float AmbienceMixer::ZoomGain(float from, float to, float zoom) {
    float x = zoom;
    // Mirroring turns a reversed range into a rising one: from 0.8 to 0.3 at zoom 0.4 becomes 0.2
    // to 0.7 at 0.6, a gain of 0.8.
    if (to < from) {
        from = 1.0f - from;
        to = 1.0f - to;
        x = 1.0f - zoom;
    }
    if (x < from) return 0.0f;
    if (x > to) return 1.0f;
    // A range of one point is a step: full gain from that zoom on, where the ratio would be 0/0.
    if (to == from) return 1.0f;
    return (x - from) / (to - from);
}

void AmbienceMixer::SetLayerGain(int layer, float gain) {
    layers_[layer].gain = gain;
    sounds_.SetEmitterGain(layers_[layer].emitter, gain, fadeSeconds_);
}

void AmbienceMixer::SetZoom(float zoom) {
    if (!muted_ && state_ == kZoomLayers) {
        SetLayerGain(0, ZoomGain(layers_[0].zoomFrom, layers_[0].zoomTo, zoom));
        SetLayerGain(1, ZoomGain(layers_[1].zoomFrom, layers_[1].zoomTo, zoom));
    }
    // Stored even when no gain changes, because SetState(kZoomLayers) replays it.
    zoom_ = zoom;
}

void AmbienceMixer::SetState(int state) {
    rememberedState_ = state_ = state;
    switch (state) {
    case kZoomLayers:
        SetLayerGain(2, 0.0f);
        SetZoom(zoom_);
        break;
    case kSilent:
        for (int i = 0; i < kLayerCount; ++i)
            SetLayerGain(i, 0.0f);
        break;
    case kCampaignMap:
    case kLottery:
        SetLayerGain(0, 0.0f);
        SetLayerGain(1, 0.0f);
        SetLayerGain(2, 1.0f);
        break;
    default:
        break;
    }
    // The switch may have raised gains, so a muted mixer puts them back to zero.
    if (muted_)
        for (int i = 0; i < kLayerCount; ++i)
            SetLayerGain(i, 0.0f);
}

void AmbienceMixer::SetMuted(bool muted) {
    muted_ = muted;
    if (!muted) {
        // muted_ must already be false here, as SetState and SetZoom both test it.
        SetState(rememberedState_);
        return;
    }
    rememberedState_ = state_;
    for (int i = 0; i < kLayerCount; ++i)
        SetLayerGain(i, 0.0f);
}
