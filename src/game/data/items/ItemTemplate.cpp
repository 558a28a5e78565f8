#include "game/data/items/ItemTemplate.h"

#include "core/memory/GameNew.h"
#include "game/data/items/ItemInfoReader.h"
#include "game/data/items/ItemLayoutReader.h"
#include "twf/app/App.h"
#include "twf/fs/Fs.h"

namespace {

bool existsInBundle(const std::string& path) {
    twf::App* app = twf::App::getInstance();
    return app && app->getFs().existsInBundle(path.c_str());
}

} // namespace

std::shared_ptr<ItemTemplate> ItemTemplate::Create(const std::string& type) {
    return std::shared_ptr<ItemTemplate>(GAME_NEW ItemTemplate(type));
}

void ItemTemplate::Load(const std::string& infoPath) {
    const std::string folder = InfoFolder(infoPath);
    SetModelPath(folder + GetType() + ".bdae");
    ItemInfoReader(infoPath).Read(*this);
    const std::string layoutPath = folder + GetType() + ".layer";
    if (existsInBundle(layoutPath)) ItemLayoutReader(layoutPath, layout_).Load();
}

int32_t ParseBuildingCategory(const std::string& name) {
    if (name == "BDGCAT_HABITAT") return IC_HABITAT;
    if (name == "BDGCAT_DECORATION") return IC_DECORATION;
    if (name == "BDGCAT_COINMAKER") return IC_COIN_MAKER;
    return IC_NONE;
}
