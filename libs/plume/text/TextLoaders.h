#pragma once

namespace plume {

class MovieDefinitionSub;
class Stream;

// DefineFont, DefineFont2 and DefineFont3.
void defineFontLoader(Stream* in, int tagCode, MovieDefinitionSub* movie);
// DefineFontInfo and DefineFontInfo2.
void defineFontInfoLoader(Stream* in, int tagCode, MovieDefinitionSub* movie);
void defineFontAlignZonesLoader(Stream* in, int tagCode, MovieDefinitionSub* movie);
// DefineText and DefineText2.
void defineTextLoader(Stream* in, int tagCode, MovieDefinitionSub* movie);
void defineEditTextLoader(Stream* in, int tagCode, MovieDefinitionSub* movie);
void csmTextSettingsLoader(Stream* in, int tagCode, MovieDefinitionSub* movie);

} // namespace plume
