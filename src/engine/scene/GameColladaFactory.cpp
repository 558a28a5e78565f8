#include "engine/scene/GameColladaFactory.h"

namespace {

std::vector<std::string>& filters() {
    static std::vector<std::string> list;
    return list;
}

} // namespace

void GameColladaFactory::AddNameFilter(const std::string& text) {
    filters().push_back(text);
}

const std::vector<std::string>& GameColladaFactory::GetNameFilters() {
    return filters();
}

std::string GameColladaFactory::FilterDefines(std::string defines) {
    for (const std::string& text : filters()) {
        if (text.empty()) continue;
        for (size_t at = defines.find(text); at != std::string::npos; at = defines.find(text, at))
            defines.erase(at, text.size());
    }
    return defines;
}
