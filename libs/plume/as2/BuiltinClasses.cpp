#include "plume/as2/BuiltinClasses.h"

#include "plume/as2/ASLocalConnection.h"
#include "plume/as2/ASMovieClipLoader.h"
#include "plume/as2/ASNetConnection.h"
#include "plume/as2/ASSound.h"
#include "plume/as2/FlashPackage.h"
#include "plume/base/String.h"
#include "plume/script/BuiltinMethods.h"

namespace plume {

namespace {

const BuiltinMethod kConstructors[] = {
    {"Sound", soundConstructor},
    {"MovieClipLoader", movieClipLoaderConstructor},
    {"NetConnection", netConnectionConstructor},
    {"LocalConnection", localConnectionConstructor},
};

} // namespace

void installBuiltinClasses(Player* player, ASObject* global) {
    installMethods(global, kConstructors);
    global->builtinMember(String("flash"), ASValue(createFlashPackage(player)));
}

} // namespace plume
