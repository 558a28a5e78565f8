/*
 * Resolves slash and dot target paths in two independent steps. parsePath cuts a variable path
 * into the part that names an object and the variable's name, and findTarget walks an object path
 * from a starting object, one member lookup per segment.
 */
#include "plume/display/TargetPaths.h"

#include "plume/ASValue.h"
#include "plume/base/String.h"
#include "plume/display/Character.h"
#include "plume/player/Player.h"
#include "plume/player/Root.h"
#include "plume/script/ASObject.h"
#include "plume/script/ClassIds.h"

#include <cstring>

namespace plume {

namespace {

ASObject* rootClip(ASObject* from) {
    Player* player = from->getPlayer();
    Root* root = player ? player->getRoot() : nullptr;
    // The player's root movie comes first. Without one, an object that is no character gives null,
    // which ends findTarget's walk.
    if (root && root->getRootMovie()) return root->getRootMovie();
    return from->is(CLASS_CHARACTER) ? static_cast<Character*>(from)->getRootMovie() : nullptr;
}

// The last `c` in [text, text + length), or null.
const char* lastOf(const char* text, int length, char c) {
    for (int i = length - 1; i >= 0; --i)
        if (text[i] == c) return text + i;
    return nullptr;
}

} // namespace

bool parsePath(const String& path, String* objectPath, String* variable) {
    if (!path.hasPathSeparator()) return false; // a plain name, the common case
    // As a C string: a path ends at its first zero byte.
    const char* text = path.c_str();
    const int length = int(std::strlen(text));
    const char* cut = lastOf(text, length, ':');
    const char* objectEnd = cut;
    if (!cut) {
        cut = lastOf(text, length, '.');
        if (!cut) return false;
        objectEnd = cut;
    } else if (cut - text > 1 && cut[-1] == '/') {
        // For "/clip/:x" the ':' is at 6 and the '/' at 5, so the object path is "/clip". For
        // "/:x" the ':' is at 1 and the slash stays, since it alone names the root.
        objectEnd = cut - 1;
    }
    *objectPath = String(text, int(objectEnd - text));
    *variable = String(cut + 1, int(text + length - (cut + 1)));
    return true;
}

ASObject* findTarget(ASObject* from, const char* path) {
    ASObject* at = from;
    while (at) {
        if (!*path) return at;
        if (*path == '/') {
            at = rootClip(at);
            ++path;
            continue;
        }
        const char* slash = std::strchr(path, '/');
        const char* end = slash;
        if (!slash) {
            const char* dot = std::strchr(path, '.');
            // A dot followed by another dot doesn't split, so ".." stays one segment. Dots are
            // looked at only when no slash remains.
            end = dot && dot[1] != '.' ? dot : nullptr;
        }
        const String segment = end ? String(path, int(end - path)) : String(path);
        ASValue value;
        if (!at->getNamedMember(segment, &value) || !value.toObject()) return nullptr;
        at = value.toObject();
        if (!end) return at;
        path = end + 1;
    }
    return nullptr;
}

} // namespace plume
