#include "plume/display/TargetPaths.h"

#include "plume/ASValue.h"
#include "plume/base/String.h"
#include "plume/display/Character.h"
#include "plume/player/Player.h"
#include "plume/player/Root.h"
#include "plume/player/StandardMembers.h"
#include "plume/script/ASObject.h"
#include "plume/script/ClassIds.h"

#include <cstring>
#include <string>

namespace plume {

namespace {

ASObject* rootClip(ASObject* from) {
    Player* player = from->getPlayer();
    Root* root = player ? player->getRoot() : nullptr;
    if (root && root->getRootMovie()) return root->getRootMovie();
    return from->is(CLASS_CHARACTER) ? static_cast<Character*>(from)->getRootMovie() : nullptr;
}

} // namespace

bool parsePath(const String& path, String* objectPath, String* variable) {
    if (!std::strpbrk(path.c_str(), ":.")) return false; // a plain name, the common case
    const std::string text = path.c_str();
    size_t cut = text.rfind(':');
    size_t objectEnd = cut;
    if (cut == std::string::npos) {
        cut = text.rfind('.');
        if (cut == std::string::npos) return false;
        objectEnd = cut;
    } else if (cut > 1 && text[cut - 1] == '/') {
        objectEnd = cut - 1;
    }
    *objectPath = text.substr(0, objectEnd).c_str();
    *variable = text.substr(cut + 1).c_str();
    return true;
}

bool getPathMember(ASObject* object, const String& name, ASValue* out) {
    const int id = getStandardMemberId(name);
    if (id >= 0 && object->getStandardMember(id, out)) return true;
    return object->getMemberByName(name, out);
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
            end = dot && dot[1] != '.' ? dot : nullptr;
        }
        const String segment = end ? String(path, int(end - path)) : String(path);
        ASValue value;
        if (!getPathMember(at, segment, &value) || !value.toObject()) return nullptr;
        at = value.toObject();
        if (!end) return at;
        path = end + 1;
    }
    return nullptr;
}

} // namespace plume
