/*
 * Runs the real Hud and MenuManager on generated movies and reads back the calls those movies
 * recorded. The constructor starts the player with the fixture's own host, and the Make functions
 * add a movie to it under the path the constants table names, so that entry must be set
 * beforehand.
 */
#include "ContractHud.h"

#include "core/constants/ConstantsTable.h"
#include "engine/ui/Hud.h"
#include "engine/ui/MenuManager.h"
#include "plume/player/Init.h"
#include "plume/player/StandardMembers.h"
#include "plume/render/RenderHandlerLumora.h"
#include "support/MovieObjectFixture.h"

namespace gametest {

ContractHud::ContractHud() {
    plume::InitializationParameters params;
    params.host = &host_;
    plume::init(params);
}

ContractHud::~ContractHud() {
    // The host is a member and so outlives this call.
    plume::shutdown();
    plume::buildStandardMembers(); // other suites read the table without building it
}

// The movie is added before the Hud is built. The caller owns the result.
Hud* ContractHud::Make(const std::vector<testsupport::ContractClip>& clips) {
    host_.addFile(ConstantsTable::GetInstance().Get(ConstantId::HudMovie).GetString(),
                  testsupport::contractMovie(clips));
    return new Hud();
}

MenuManager* ContractHud::MakeMenus(const std::vector<testsupport::ContractClip>& clips) {
    host_.addFile(ConstantsTable::GetInstance().Get(ConstantId::RootMenuMovie).GetString(),
                  testsupport::contractMovie(clips));
    return new MenuManager();
}

std::vector<std::string> ContractHud::Calls(const Hud& hud) {
    return hud.GetMovie() ? testsupport::contractCalls(*hud.GetMovie()) : std::vector<std::string>();
}

// A Hud without a movie gives the text "undefined", where Calls() gives an empty list.
std::string ContractHud::CallMember(const Hud& hud, int call, int argument, const char* member) {
    if (!hud.GetMovie()) return "undefined";
    return testsupport::contractMemberText(testsupport::contractCallArgument(*hud.GetMovie(), call, argument),
                                           member);
}

} // namespace gametest
