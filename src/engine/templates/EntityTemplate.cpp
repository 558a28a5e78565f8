/*
 * Path and sound-name lookups that fall back to a plain value instead of failing.
 */
#include "engine/templates/EntityTemplate.h"

namespace {

constexpr char kInfoFileName[] = "info.xml";

} // namespace

std::string EntityTemplate::InfoFolder(const std::string& infoPath) {
    const size_t infoName = infoPath.rfind(kInfoFileName);
    // The slash stays: "a/b/info.xml" gives "a/b/".
    return infoName == std::string::npos ? infoPath : infoPath.substr(0, infoName);
}

std::string EntityTemplate::GetSoundName(int32_t key) const {
    const auto found = soundNames_.find(key);
    return found == soundNames_.end() ? std::string() : found->second;
}
