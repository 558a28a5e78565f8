/*
 * Hooks a callback onto the clip a script passes, so that displaying the clip draws its movie's
 * deferred texts.
 */
#include "game/ui/common/FlushTextNatives.h"

#include "plume/FunctionCall.h"
#include "plume/display/Character.h"
#include "plume/fx/CharacterHandle.h"
#include "plume/fx/RenderFX.h"

namespace {

void flushDeferredTexts(plume::RenderState&, void* movie) {
    if (movie) static_cast<plume::RenderFX*>(movie)->displayDeferredTexts();
}

} // namespace

void NativeRegisterFlushText(const plume::FunctionCall& call) {
    plume::CharacterHandle clip(call.arg(0));
    // The movie travels as an untyped pointer, so its type must match the cast in
    // flushDeferredTexts.
    if (clip.isValid()) clip.setDisplayCallback(&flushDeferredTexts, clip.getRenderFX());
}
