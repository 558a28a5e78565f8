/*
 * Turns script tags into do_action objects at load time. Ordinary ones join the movie's execute
 * tags; initial ones are filed under the sprite id read before their code.
 */
#include "plume/as2/DoAction.h"

#include "plume/base/Stream.h"
#include "plume/display/Character.h"
#include "plume/movie/MovieDefinition.h"

namespace plume {

void do_action::execute(Character* clip) {
    clip->addActionBuffer(&buffer_);
}

void doActionLoader(Stream* in, int, MovieDefinitionSub* movie) {
    do_action* tag = new do_action;
    tag->read(in);
    movie->addExecuteTag(tag);
}

void doInitActionLoader(Stream* in, int, MovieDefinitionSub* movie) {
    const int spriteId = in->readU16();
    do_action* tag = new do_action;
    tag->read(in);
    movie->addInitAction(spriteId, tag);
}

} // namespace plume
