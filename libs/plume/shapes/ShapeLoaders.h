#pragma once

namespace plume {

class MovieDefinitionSub;
class Stream;

// DefineMorphShape and DefineMorphShape2.
void morphShapeLoader(Stream* in, int tagCode, MovieDefinitionSub* movie);
// DefineVideoStream.
void videoStreamLoader(Stream* in, int tagCode, MovieDefinitionSub* movie);
// VideoFrame: taken by the stream it names, ignored for any other character.
void videoFrameLoader(Stream* in, int tagCode, MovieDefinitionSub* movie);

} // namespace plume
