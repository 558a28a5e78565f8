/*
 * Strips registered texts out of the shader defines of a pass. The texts sit in one process-wide
 * list shared by the factories of this base, so a text affects only the defines fetched after it
 * is registered. getShaderDefines lets the engine supply both strings first, then FilterNames cuts
 * them in place.
 */
#include "engine/scene/GameColladaFactory.h"

#include "core/strings/ReplaceAll.h"

namespace {

using lumora::collada::CColladaDatabase;
using lumora::collada::SResRecord;

std::vector<std::string>& filters() {
    static std::vector<std::string> list;
    return list;
}

void removeFrom(std::string& vertexDefines, std::string& fragmentDefines, const std::string& text) {
    ReplaceAllInPlace(vertexDefines, text, std::string());
    ReplaceAllInPlace(fragmentDefines, text, std::string());
}

} // namespace

int32_t GameColladaFactory::getModularSkinBufferFlag(const CColladaDatabase&, const SResRecord&) {
    return 0;
}

void GameColladaFactory::getShaderDefines(const CColladaDatabase& database, const SResRecord& effect,
                                          const SResRecord& technique, const SResRecord& pass,
                                          std::string& vertexDefines, std::string& fragmentDefines) {
    CColladaFactory::getShaderDefines(database, effect, technique, pass, vertexDefines, fragmentDefines);
    FilterNames(vertexDefines, fragmentDefines);
}

void GameColladaFactory::AddNameFilter(const std::string& text) {
    if (!text.empty()) filters().push_back(text);
}

// The reference is to the live list: adding or clearing while walking it invalidates the walk.
const std::vector<std::string>& GameColladaFactory::GetNameFilters() {
    return filters();
}

void GameColladaFactory::ClearNameFilters() {
    filters().clear();
}

void GameColladaFactory::FilterNames(std::string& vertexDefines, std::string& fragmentDefines) {
    for (const std::string& text : filters()) {
        // With "FOG" and "FOG_LINEAR" registered, cutting "FOG" first would turn FOG_LINEAR into
        // "_LINEAR", which neither text matches.
        for (const std::string& longer : filters())
            if (longer.size() > text.size() && longer.compare(0, text.size(), text) == 0)
                removeFrom(vertexDefines, fragmentDefines, longer);
        removeFrom(vertexDefines, fragmentDefines, text);
    }
}
