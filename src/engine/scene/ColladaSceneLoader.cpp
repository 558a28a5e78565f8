#include "engine/scene/ColladaSceneLoader.h"

#include "core/constants/ConstantsTable.h"
#include "core/memory/GameNew.h"
#include "engine/scene/GameColladaFactories.h"
#include "engine/scene/SimpleColladaFactory.h"

#include <cstring>

namespace {

// Never destroyed: scenes may outlive any other owner.
template <typename Factory> Factory& keptFactory() {
    static Factory* const factory = GAME_NEW Factory();
    return *factory;
}

} // namespace

bool ColladaSceneLoader::Init(const boost::intrusive_ptr<lumora::video::IVideoDriver>& driver) {
    driver_ = driver;
    return true;
}

lumora::collada::CColladaFactory& ChooseSceneFactory(const char* path) {
    const bool skybox = std::strcmp(path, kSkyboxScenePath) == 0;
    if (ConstantsTable::GetInstance().Get(ConstantId::StaticBatching).GetInt() != 0 && !skybox)
        return GetFilteringColladaFactory();
    return GetDefaultColladaFactory();
}

DefaultColladaFactory& GetDefaultColladaFactory() {
    return keptFactory<DefaultColladaFactory>();
}

FilteringColladaFactory& GetFilteringColladaFactory() {
    return keptFactory<FilteringColladaFactory>();
}
