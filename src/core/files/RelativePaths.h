#pragma once

#include <string>

// Names of files below a folder of the game's (its data, its caches), as outside data gives them:
// a pack's entries, a script's require.

// Why the name may not stand for a file below the folder, or null: it must be relative and name each
// folder plainly ("", "." and ".." are refused), with no backslash or zero byte.
const char* RelativePathRefusal(const std::string& name);

// True when a symbolic link stands on the way from the folder to the name, the file itself included;
// what does not exist is no link.
bool ReachedThroughLink(const std::string& folder, const std::string& name);
