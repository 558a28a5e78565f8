/*
 * Registers a callback with SpriteInstance that executes an action buffer in the clip's own
 * environment, skipping a clip that has none.
 */
#include "plume/as2/ClipActions.h"

#include "plume/as2/ActionBuffer.h"
#include "plume/display/SpriteInstance.h"
#include "plume/script/ASEnvironment.h"

namespace plume {

namespace {

void runInClip(ActionBuffer* buffer, SpriteInstance* clip) {
    if (ASEnvironment* env = clip->getEnvironment()) buffer->execute(env);
}

} // namespace

void installClipActionRunner() {
    SpriteInstance::setActionRunner(&runInClip);
}

} // namespace plume
