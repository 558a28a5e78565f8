#pragma once

namespace plume {

class MovieDefinitionSub;
class Stream;

// Reads one tag's body into the definition being loaded.
using TagLoader = void (*)(Stream* in, int tagCode, MovieDefinitionSub* movie);

void registerTagLoader(int tagCode, TagLoader loader);
bool getTagLoader(int tagCode, TagLoader* out);
// Fills the table once; a second call changes nothing.
void registerStandardLoaders();
void clearTagLoaders();

// Runs the loader of a tag just opened, or logs that there is none.
void loadTag(Stream* in, int tagCode, MovieDefinitionSub* movie);

} // namespace plume
