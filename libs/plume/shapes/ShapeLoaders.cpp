/*
 * Turns three kinds of tags into work on a movie's character table. Two loaders read an id, build
 * a definition, let it read the rest of the tag and add it under that id; the frame loader looks
 * up a definition added earlier.
 */
#include "plume/shapes/ShapeLoaders.h"

#include "plume/base/Stream.h"
#include "plume/movie/MovieDefinition.h"
#include "plume/shapes/MorphShapeCharacterDef.h"
#include "plume/shapes/VideoStream.h"

namespace plume {

void morphShapeLoader(Stream* in, int tagCode, MovieDefinitionSub* movie) {
    const int id = in->readU16();
    MorphShapeCharacterDef* morph = new MorphShapeCharacterDef(movie->getPlayer());
    morph->read(in, tagCode, movie);
    movie->addCharacter(id, morph);
}

void videoStreamLoader(Stream* in, int tagCode, MovieDefinitionSub* movie) {
    const int id = in->readU16();
    VideoStreamDefinition* video = new VideoStreamDefinition(movie->getPlayer());
    video->read(in, tagCode);
    movie->addCharacter(id, video);
}

void videoFrameLoader(Stream* in, int tagCode, MovieDefinitionSub* movie) {
    CharacterDef* definition = movie->getCharacterDef(in->readU16());
    // The class check comes before the cast, since the id may belong to another kind of character.
    if (definition && definition->is(VideoStreamDefinition::kClassId))
        static_cast<VideoStreamDefinition*>(definition)->read(in, tagCode);
}

} // namespace plume
