#pragma once

#include "TWXPlayer/src/Online/TWXPlayerWebComponent.h"

#include <functional>
#include <string>

// Finds where the player-services script lives: the game id from the bundle's "oconf.bar", the
// configuration from the community service's configuration script (function 1), kept process-wide
// and cached in "serverConfig.sav", which stands in when the request times out or fails in transport.
class TWXPlayerSereverConfig : public TWXPlayerWebComponent {
public:
    static constexpr int FUNCTION_GET_WEBCONFIG = 1;
    static constexpr int kIncomplete = 40;
    static constexpr int kPairsError = 101;
    static constexpr size_t kGameVersionLimit = 49;
    static constexpr char kBundleFile[] = "oconf.bar";
    static constexpr char kCacheFile[] = "serverConfig.sav";
    static constexpr char kScriptPath[] = "/ope/ServerConfig.php";
    // The configuration script's host ("name[:port]") and the default game id are settings.
    static constexpr char kHostSetting[] = "FABLEMOOR_PLAYER_CONFIG_HOST";
    static constexpr char kGameIdSetting[] = "FABLEMOOR_PLAYER_GAME_ID";
    static constexpr int kDefaultGameId = 1;

    TWXPlayerSereverConfig(const char* gameVersion, int gameId);

    // Result 1 configured, 0 request sent, -1 no game id, -2 malformed game version.
    bool GetWebConfig(int& result);
    bool loadConfigFromLocal();
    bool SaveProfile();
    void Update() override;

    static std::string GetConfigValue(const std::string& key);
    static bool IsConfigured();
    // Forgets the process-wide configuration (a fresh process, for tests).
    static void ClearConfiguration();
    // "key: value" lines up to the first empty one, a trailing "\r" dropped, leading blanks cut.
    static void ReadConfigLines(const std::string& text,
                                const std::function<void(const std::string&, const std::string&)>& take);
    static bool IsGameVersion(const std::string& version);

protected:
    int OnReplySuccess(int functionId) override;
    int OnReplyError(int functionId) override;
    int InitServer() override { return LoadBundleConfig(); }

private:
    bool LoadBundleConfig();
    void ReadPairs();
    bool FallBackToCache();

    int year_ = 0;
    int dayOfYear_ = 0;
};
