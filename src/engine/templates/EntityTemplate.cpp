#include "engine/templates/EntityTemplate.h"

std::string EntityTemplate::GetSoundName(int32_t key) const {
    const auto found = soundNames_.find(key);
    return found == soundNames_.end() ? std::string() : found->second;
}
