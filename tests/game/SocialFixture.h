#pragma once

#include "support/game/EconomyFixture.h"

#include "core/localization/Languages.h"
#include "core/localization/LocalizationService.h"
#include "core/settings/TimestampStore.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "engine/save/SaveArchive.h"
#include "engine/ui/Hud.h"
#include "engine/ui/MenuManager.h"
#include "game/social/FriendManager.h"
#include "game/social/LeaderboardRequest.h"
#include "game/social/MailInbox.h"
#include "game/social/NetworkStatus.h"
#include "game/social/SocialConnection.h"
#include "plume/player/Init.h"
#include "plume/render/RenderHandlerLumora.h"
#include "sampledata/LangFile.h"
#include "support/ContractMovie.h"
#include "support/MovieObjectFixture.h"
#include "support/PlumeRecordingHost.h"
#include "support/TempDir.h"
#include "support/TrackingLine.h"

#include "lumora/io/TwfFileSystem.h"
#include "twf/core/Globals.h"
#include "twf/fs/Fs.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gametest {

// A leaderboard that starts what it is asked (or nothing, when it is down) and records it.
class ScriptedLeaderboard : public LeaderboardRequest::Service {
public:
    bool StartUpdate(const std::string& key) override {
        started.push_back("update " + key);
        return up;
    }
    bool StartRead(const std::string& key) override {
        started.push_back("read " + key);
        return up;
    }
    bool up = true;
    std::vector<std::string> started;
};

// A messaging service that keeps what is sent.
class RecordingMail : public MailInbox::Service {
public:
    void Send(const std::string& recipient, int32_t kind, const std::string& body) override {
        sent.push_back(recipient + " " + std::to_string(kind) + " " + body);
    }
    std::vector<std::string> Fetch() override { return std::move(arriving); }
    std::vector<std::string> sent;
    std::vector<std::string> arriving;
};

// A platform whose log-ins wait until the test finishes them.
class ScriptedLogins : public SocialConnection::Service {
public:
    bool StartLogin(uint32_t providers, int32_t kind) override {
        started.push_back(std::to_string(providers) + " kind " + std::to_string(kind));
        return true;
    }
    void Logout(uint32_t) override {}
    bool StartStory(uint32_t provider, int32_t kind, const std::string& text) override {
        stories.push_back(std::to_string(provider) + " " + std::to_string(kind) + " " + text);
        return true;
    }
    bool OpenMakerPage(uint32_t provider) override {
        pages.push_back("page " + std::to_string(provider));
        return true;
    }
    bool StartFollowCheck(uint32_t provider, const std::string& user) override {
        pages.push_back("check " + std::to_string(provider) + " " + user);
        return followChecks;
    }
    std::vector<std::string> started;
    std::vector<std::string> stories;
    // The maker's pages opened and the follow checks asked, in order.
    std::vector<std::string> pages;
    bool followChecks = true;
};

// The economy's Game with a friend manager, a menu manager without a movie, texts in English, the
// social services scripted and the timestamp store on a clock the test moves.
class SocialFixture : public EconomyFixture {
protected:
    static constexpr int32_t kStart = 1700000000;

    void SetUp() override {
        EconomyFixture::SetUp();
        now = kStart;
        TimestampStore::SetClock([] { return now; });
        TimestampStore::GetInstance().Reset();
        game_->friendManager = new FriendManager(game_->socialConnection);
        game_->menuManager = new MenuManager();
        makeProfile();
        LeaderboardRequest::SetService(&leaderboard_);
        game_->inbox.SetService(&mail_);
        game_->GetSocialConnection().SetService(&logins_);
        NetworkStatus::GetInstance()->SetProbe([] { return reachable; });
        reachable = true;
        NetworkStatus::GetInstance()->IsReachable(true);
        tracked.clear();
        TrackingEvents::SetEnabled(true); // as at start: an island left loading turns it off
        TrackingEvents::SetObserver([](int32_t id, const std::vector<int32_t>& values) {
            tracked.push_back(testsupport::trackingLine(id, values));
        });
    }
    void TearDown() override {
        TrackingEvents::SetObserver(nullptr);
        if (menuMovie_) {
            delete game_->menuManager;
            game_->menuManager = nullptr;
            plume::shutdown();
            plume::buildStandardMembers(); // other suites read the table without building it
        }
        LeaderboardRequest::Fail(); // no request outlives the test
        LeaderboardRequest::SetService(nullptr);
        game_->inbox.SetService(nullptr);
        NetworkStatus::GetInstance()->SetProbe(nullptr);
        NetworkStatus::GetInstance()->IsReachable(true);
        TimestampStore::GetInstance().Reset();
        TimestampStore::SetClock(nullptr);
        game_->SetLocalizationService(nullptr);
        EconomyFixture::TearDown();
    }

    // English texts of the Menus table (table 1), of table 19 by entry index, and shop item names by key.
    void UseTexts(const std::map<int, std::string>& menus, const std::map<int, std::string>& table19 = {},
                  int32_t language = 0, const std::map<std::string, std::string>& shopItems = {}) {
        std::vector<sampledata::LangTable> tables(20);
        for (size_t i = 0; i < tables.size(); ++i)
            tables[i].name = "T" + std::to_string(i);
        tables[1].name = "Menus";
        fill(tables[1], menus);
        fill(tables[19], table19);
        tables[2].name = "ShopItems";
        for (const auto& item : shopItems)
            tables[2].entries.push_back({item.first, item.second});
        std::string bytes, error;
        ASSERT_TRUE(sampledata::FormatLangFile(tables, bytes, error)) << error;
        const std::string code = LanguageFileCode(language);
        ASSERT_TRUE(sampledata::WriteBinaryFile(texts_.file("texts/text." + code + ".lang"), bytes, error));
        fs_.setBundlePath((texts_.path() + "/").c_str());
        const boost::intrusive_ptr<LocalizationService> service(new LocalizationService());
        service->SetFileSystem(new lumora::io::CTwfFileSystem(fs_));
        twf::Fs* global = twf::Globals::getInstance()->fs;
        twf::Globals::getInstance()->fs = &fs_; // the engine's files open through the globals' system
        const bool loaded = service->LoadLanguage(language);
        twf::Globals::getInstance()->fs = global;
        ASSERT_TRUE(loaded);
        game_->SetLocalizationService(service.get());
    }

    // The Game's menu manager on a contract root movie of the clips, with the player started.
    void UseMenuMovie(const std::vector<testsupport::ContractClip>& clips) {
        ConstantsTable::GetInstance().GetMutable(ConstantId::RootMenuMovie)->SetString(kMenuFile);
        plume::InitializationParameters params;
        params.host = &host_;
        plume::init(params);
        menuMovie_ = true;
        host_.addFile(kMenuFile, testsupport::contractMovie(clips));
        delete game_->menuManager;
        game_->menuManager = new MenuManager();
    }
    // The Game's HUD on a contract movie of the clips.
    void UseHud(const std::vector<testsupport::ContractClip>& clips) {
        // The fixture's host serves the player; this one serves the HUD's movie while it loads.
        testsupport::PlumeRecordingHost hudFiles;
        hudFiles.addFile(ConstantsTable::GetInstance().Get(ConstantId::HudMovie).GetString(),
                         testsupport::contractMovie(clips));
        delete game_->hud;
        game_->hud = new Hud();
    }
    // What the menu movie's methods were called with, in order.
    std::vector<std::string> Calls() const {
        return testsupport::contractCalls(*game_->menuManager->GetMovie());
    }

    std::shared_ptr<Friend> AddFriend(const std::string& uid, bool neighbour, uint32_t provider = 4) {
        auto made = std::make_shared<Friend>(uid, provider);
        made->SetName(uid + " name");
        made->SetNeighbour(neighbour);
        game_->friendManager->AddFriend(made);
        return made;
    }
    void Visit(const std::shared_ptr<Friend>& visited) { game_->friendManager->SetVisitedFriend(visited); }
    // Logged in on the providers for the connections, with the log-in's records cleared.
    void LogInForConnections(uint32_t providers) {
        game_->friendManager->LogInProvider(int32_t(providers), FriendManager::kConnectionsLogin, nullptr);
        game_->GetSocialConnection().FinishLogin(true, providers);
        game_->friendManager->Update();
        logins_.started.clear();
    }
    // The host that serves the menu movie's files and pictures.
    testsupport::PlumeRecordingHost& MenuHost() { return host_; }
    int32_t Pending() const { return game_->playerProfile->friendAccount.GetPending(); }

    static int32_t now;
    static bool reachable;
    // The tracking events sent, each as its number and values.
    static std::vector<std::string> tracked;
    ScriptedLeaderboard leaderboard_;
    RecordingMail mail_;
    ScriptedLogins logins_;

private:
    static void fill(sampledata::LangTable& table, const std::map<int, std::string>& texts) {
        if (texts.empty()) return;
        table.entries.resize(size_t(texts.rbegin()->first + 1));
        for (const auto& text : texts)
            table.entries[size_t(text.first)] = {"K" + std::to_string(text.first), text.second};
    }

    static constexpr char kMenuFile[] = "menu.swf";
    testsupport::TempDir texts_;
    twf::Fs fs_;
    testsupport::PlumeRecordingHost host_;
    bool menuMovie_ = false;
};

inline testsupport::ContractClip contractClip(const std::string& path, std::vector<std::string> methods,
                                              std::vector<std::string> labels = {}) {
    testsupport::ContractClip made;
    made.path = path;
    made.methods = std::move(methods);
    made.labels = std::move(labels);
    return made;
}

inline int32_t SocialFixture::now = SocialFixture::kStart;
inline bool SocialFixture::reachable = true;
inline std::vector<std::string> SocialFixture::tracked;

} // namespace gametest
