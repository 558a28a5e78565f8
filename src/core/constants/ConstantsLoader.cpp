#include "core/constants/ConstantsLoader.h"

#include "core/cipher/EncipheredText.h"
#include "core/constants/ConstantPositions.h"
#include "core/constants/ConstantsTable.h"
#include "core/constants/GameVersion.h"

#include "TiCPP/ticpp.h"
#include "twf/fs/FileStream.h"
#include "twf/log/Log.h"

#include <vector>

namespace {

// One copy of the file: whether it could be opened, and its deciphered text.
struct Candidate {
    std::string path;
    bool opened = false;
    std::string text;

    explicit Candidate(std::string filePath) : path(std::move(filePath)) {
        twf::FileStream file;
        if (!file.open(path.c_str(), twf::FILE_MODE_READ)) return;
        opened = true;
        std::vector<uint8_t> bytes(size_t(file.getSize()));
        const int32_t length = int32_t(bytes.size());
        if (length > 0 && file.read(bytes.data(), length) != length) return;
        text = DecipherText(bytes.data(), bytes.size(), ConstantsKey());
    }

    std::string version() const { return opened ? ReadGameVersion(text) : "0"; }
};

// The cached copy wins ties, so it also wins when neither copy can be opened.
bool shippedIsNewer(const Candidate& shipped, const Candidate& cached) {
    return CompareGameVersions(shipped.version(), cached.version()) > 0;
}

bool loadChecked(const Candidate& candidate, ConstantsTable& table) {
    if (!candidate.opened) return false;
    ConstantsTable loaded;
    ConstantsLoader::LoadText(candidate.text, loaded);
    std::string problem;
    if (!CheckConstants(loaded, problem)) {
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "Constants file %s not used: %s\n",
                  candidate.path.c_str(), problem.c_str());
        return false;
    }
    table.Swap(loaded);
    return true;
}

} // namespace

ConstantsLoader::ConstantsLoader(std::string fileName) : fileName_(std::move(fileName)) {}

std::string ConstantsLoader::ChooseFilePath() const {
    const Candidate shipped(GetShippedPath());
    const Candidate cached(GetCachedPath());
    return shippedIsNewer(shipped, cached) ? shipped.path : cached.path;
}

bool ConstantsLoader::Load(ConstantsTable& table) {
    const Candidate shipped(GetShippedPath());
    const Candidate cached(GetCachedPath());
    // The other copy stands in for the chosen one when that fails the checks.
    if (shippedIsNewer(shipped, cached)) return loadChecked(shipped, table) || loadChecked(cached, table);
    return loadChecked(cached, table) || loadChecked(shipped, table);
}

void ConstantsLoader::LoadText(const std::string& text, ConstantsTable& table) {
    ticpp::Document document;
    document.Parse(text, false);
    const ticpp::Node* root = document.FirstChild("constants", false);
    if (!root) return;
    for (const ticpp::Node* space = root->FirstChild("namespace", false); space;
         space = space->NextSibling("namespace", false)) {
        if (const ticpp::Element* element = space->ToElement()) LoadNamespace(*element, table);
    }
}

void ConstantsLoader::LoadNamespace(const ticpp::Element& space, ConstantsTable& table) {
    const std::string local = space.GetAttribute("local");
    for (const ticpp::Node* node = space.FirstChild("constant", false); node;
         node = node->NextSibling("constant", false)) {
        const ticpp::Element* element = node->ToElement();
        if (!element) continue;
        const std::string type = element->GetAttribute("type");
        Constant entry;
        if (type == "int")
            entry.SetInt(element->GetAttribute<int>("value"));
        else if (type == "float")
            entry.SetFloat(element->GetAttribute<float>("value"));
        else if (type == "string")
            entry.SetString(element->GetAttribute("value"));
        else
            continue;
        table.Append(entry);
        table.AddName(local, element->GetAttribute("name"));
    }
}
