#pragma once

namespace plume {

class Character;
class CharacterDef;
class MovieDefinition;
class String;

enum FileType { FILE_OTHER = 0, FILE_SWF = 1, FILE_JPEG = 2 };

// By the last four characters, without regard to case: ".swf" or ".jpg"; a name of four characters
// or fewer is neither.
int getFileType(const char* url);
// An absolute URL (second character ':' or first '/') as it stands, else the work directory (which
// ends with its separator) followed by the URL.
void getFullURL(String* result, const String& workdir, const char* url);

// loadMovie of an image: an instance of the definition takes the target's place, name and placement
// in its parent clip; null (with a log line) for a target without a parent clip.
Character* replaceMe(Character* target, CharacterDef* definition);
// loadMovie of a movie: a clip of it takes the target's place and runs its init actions. The new clip,
// or null (with a log line) for a target without a parent clip.
Character* replaceMe(Character* target, MovieDefinition* movie);

} // namespace plume
