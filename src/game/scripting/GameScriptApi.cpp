/*
 * Puts the script API's groups onto one script, entry by entry, with the script's address as the
 * context that functions such as ChangeLanguage cast back to LuaScript; also looks up text by
 * string id.
 */
#include "game/scripting/GameScriptApi.h"

#include "core/localization/LocalizationService.h"
#include "core/services/GameServices.h"
#include "game/scripting/GameScriptApiGroups.h"
#include "game/scripting/LuaScript.h"

std::string LocalizedText(int32_t stringId) {
    GameServices* game = GameServices::Get();
    const LocalizationService* texts = game ? game->GetLocalizationService() : nullptr;
    return texts ? texts->GetString(uint32_t(stringId)) : std::string();
}

void RegisterGameScriptApi(LuaScript& script) {
    // A group missing from this array is never registered here, even when its table is defined.
    const ScriptApiGroup inOrder[] = {kLanguageApi,   kHudApi,      kCameraAndStateApi, kMonsterApi,
                                      kGoalScreenApi, kGameplayApi, kMenuAndTutorialApi};
    for (const ScriptApiGroup& group : inOrder)
        for (size_t index = 0; index < group.count; ++index)
            script.GetFunctions().Register(group.entries[index].name, group.entries[index].function, &script);
}
