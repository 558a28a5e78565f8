#include "engine/scene/GameColladaFactory.h"

#include "core/strings/ReplaceAll.h"

namespace {

std::vector<std::string>& filters() {
    static std::vector<std::string> list;
    return list;
}

void removeFrom(std::string& vertexDefines, std::string& fragmentDefines, const std::string& text) {
    ReplaceAllInPlace(vertexDefines, text, std::string());
    ReplaceAllInPlace(fragmentDefines, text, std::string());
}

} // namespace

void GameColladaFactory::AddNameFilter(const std::string& text) {
    filters().push_back(text);
}

const std::vector<std::string>& GameColladaFactory::GetNameFilters() {
    return filters();
}

void GameColladaFactory::FilterNames(std::string& vertexDefines, std::string& fragmentDefines) {
    for (const std::string& text : filters()) {
        for (const std::string& longer : filters())
            if (longer.size() > text.size() && longer.compare(0, text.size(), text) == 0)
                removeFrom(vertexDefines, fragmentDefines, longer);
        removeFrom(vertexDefines, fragmentDefines, text);
    }
}
