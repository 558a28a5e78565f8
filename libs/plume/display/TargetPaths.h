#pragma once

namespace plume {

class ASObject;
class String;

// Splits a variable path at its last ':' (a '/' just before it dropped unless it starts the path) or,
// without one, at its last '.'; false when the path names no object.
bool parsePath(const String& path, String* objectPath, String* variable);
// The object a slash or dot path names from `from`: "/" starts at the root clip, ".." and the other
// standard names are the standard members, any other segment an ordinary member (a clip's child by
// name); null when a segment names nothing that is an object.
ASObject* findTarget(ASObject* from, const char* path);

} // namespace plume
