// The friend lists of the neighbours and friends menus, their log-ins and invitations, called as the
// menu movie calls them.
#include "game/SocialFixture.h"

#include "game/social/SocialNetworks.h"
#include "game/social/VersionUpdater.h"
#include "game/ui/social/FriendNatives.h"
#include "online/tw_social_lib/ClientSNSInterface.h"
#include "online/tw_social_lib/src/SNSArguments.h"
#include "online/tw_social_lib/src/Test/TestSNSWrapper.h"
#include "plume/player/Player.h"
#include "plume/script/ASArray.h"
#include "plume/script/ASObject.h"
#include "support/AudioEventRecorder.h"
#include "support/NativeCalls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using plume::ASValue;
// Provider bits, joined with | where several are meant. A character is a neighbour from the game
// itself and belongs to no network.
constexpr uint32_t kCommunity = 2, kFacebookBit = 4, kTwitterBit = 8, kCharacter = 16;
constexpr int kNetworkFrames = 3;

// A network that keeps the invitations it is asked to send, each as its network, recipients, message
// option and text.
class InvitedNetwork : public TestSNSWrapper {
public:
    // sent is kept by reference and shared by the networks of a test, so the vector must outlive
    // the wrappers.
    InvitedNetwork(const char* name, std::vector<std::string>& sent) : name_(name), sent_(sent) {}
    void sendMessageTo(SNSRequestState& request) override {
        // The arguments are read one after another in the order they were written. Those that
        // aren't needed are read as well, since leaving one out would give the next read the wrong
        // argument.
        request.readParamCount();
        const std::string text = readTextArgument(request);
        request.readParamType();
        const std::vector<std::string> recipients = request.readStringListParam();
        readTextArgument(request); // the subject
        readBoolArgument(request);
        const int option = readIntArgument(request);
        sent_.push_back(name_ + " " + joined(recipients) + " " + std::to_string(option) + " " + text);
        request.succeed();
    }
    void sendGameRequestToFriends(SNSRequestState& request) override {
        // The ids come before the text here, the other way round from sendMessageTo. They are read
        // in a statement of their own because the order of two reads within one expression would
        // not be certain.
        const std::vector<std::string> ids = readIdListArgument(request);
        sent_.push_back(name_ + " " + joined(ids) + " request " + readTextArgument(request));
        request.succeed();
    }

private:
    // Puts commas between the ids: "a" and "b" give "a,b", and an empty list gives an empty
    // string.
    static std::string joined(const std::vector<std::string>& ids) {
        std::string all;
        for (const std::string& id : ids)
            all += (all.empty() ? "" : ",") + id;
        return all;
    }
    std::string name_;
    std::vector<std::string>& sent_;
};

class FriendNativesTest : public gametest::SocialFixture {
protected:
    void SetUp() override {
        SocialFixture::SetUp();
        // Each text number gets its own wording, so a comparison shows which text the native
        // chose.
        UseTexts({{67, "All Facebook"},
                  {69, "Log in"},
                  {70, "No friends"},
                  {76, "Connect"},
                  {77, "Connected"},
                  {199, "Invite"},
                  {216, "Invited"}});
        audio_ = std::make_unique<testsupport::AudioEventRecorder>();
    }
    void TearDown() override {
        audio_.reset();
        SocialFixture::TearDown();
    }
    FriendManager& friends() { return *game_->friendManager; }
    // The log-in may track events of its own; they are dropped so that a test sees those of the
    // native it calls.
    void LogInOn(uint32_t providers) {
        LogInForConnections(providers);
        tracked.clear();
    }
    // The true makes the friend a neighbour; one added with false is left out of the neighbours'
    // list.
    std::shared_ptr<Friend> Neighbour(const std::string& uid, int32_t hearts,
                                      uint32_t provider = kFacebookBit) {
        std::shared_ptr<Friend> made = AddFriend(uid, true, provider);
        made->SetHearts(hearts);
        return made;
    }
    // The target object filled by the native, and a member of an object value.
    plume::ASObject* Fill(void (*native)(const plume::FunctionCall&)) {
        // Each call fills a new object and lets go of the previous one. target_ keeps it alive, so
        // the pointers that Entries takes from it are good until the next Fill.
        target_ = new plume::ASObject(player_.get());
        native(Call({ASValue(target_.get()), ASValue(0)}));
        EXPECT_EQ(Call.result.toObject(), target_.get()) << "the target comes back";
        return target_.get();
    }
    // A null object gives a default value, so a missing entry shows up as a failed comparison and
    // not as a crash.
    static ASValue Member(plume::ASObject* object, const char* name) {
        ASValue value;
        if (object) object->getMemberByName(plume::String(name), &value);
        return value;
    }
    // The entries still belong to the list inside the target. A target without "friends" gives an
    // empty vector. The cast doesn't check the type, so the member has to be an array.
    static std::vector<plume::ASObject*> Entries(plume::ASObject* target) {
        auto* list = static_cast<plume::ASArray*>(Member(target, "friends").toObject());
        std::vector<plume::ASObject*> out;
        for (int i = 0; list && i < list->size(); ++i)
            out.push_back(list->elements()[i].toObject());
        return out;
    }
    static std::vector<std::string> Texts(const std::vector<plume::ASObject*>& entries, const char* name) {
        std::vector<std::string> out;
        for (plume::ASObject* entry : entries)
            out.emplace_back(Member(entry, name).toString());
        return out;
    }

    // Declared first because Call is built from it. Members are destroyed in reverse order, so the
    // player also outlasts the references to the target and to Call.
    plume::smart_ptr<plume::Player> player_{new plume::Player};
    plume::smart_ptr<plume::ASObject> target_;
    testsupport::NativeCalls Call{player_.get()};
    std::unique_ptr<testsupport::AudioEventRecorder> audio_;
};

TEST_F(FriendNativesTest, NeighboursListFeaturedFirstThenByHeartsWithTheCharactersLast) {
    struct Case {
        uint32_t loggedIn;
        std::vector<std::string> uids;
    } const cases[] = {
        {0, {"action:addFriend", "keeper_amara", "b", "a", "c", "action:random"}},
        {kFacebookBit, {"action:addFriend", "uid!", "keeper_amara", "b", "a", "c", "action:random"}},
    };
    // The friends are held here so that their list indexes can be read after the native has set
    // them.
    const auto a = Neighbour("a", 10);
    const auto b = Neighbour("b", 30);
    const auto c = Neighbour("c", 100, kCharacter);
    const auto featured = Neighbour("keeper_amara", 5, kCommunity);
    AddFriend("stranger", false);
    // Both cases use one manager and the log-in isn't undone, so the case without a log-in has to
    // come first.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.loggedIn);
        if (test.loggedIn) LogInOn(test.loggedIn);
        tracked.clear();
        const std::vector<plume::ASObject*> cards = Entries(Fill(&NativeGetFriends));
        EXPECT_EQ(Texts(cards, "uid"), test.uids);
        // The featured neighbour's place: 1 behind the add-friend card, or 2 when "uid!" stands
        // between them. From there b is one further, a two and c three.
        const int first = test.loggedIn ? 2 : 1;
        EXPECT_EQ(featured->GetListIndex(), first);
        EXPECT_EQ(c->GetListIndex(), first + 3);
        // Stops the test before the indexed reads below could run past the end of a shorter list.
        ASSERT_EQ(cards.size(), test.uids.size());
        EXPECT_FALSE(Member(cards[first], "hearts_visible").toBool()) << "the featured neighbour";
        EXPECT_TRUE(Member(cards[first + 1], "hearts_visible").toBool());
        EXPECT_EQ(Member(cards[first + 2], "stars").toNumber(), 1) << "a level value of 0 shows one star";
        EXPECT_FALSE(Member(cards[first + 3], "network_visible").toBool()) << "a character";
        EXPECT_EQ(Member(cards[first + 3], "network").getType(), ASValue::UNDEFINED);
        EXPECT_EQ(Member(cards[first + 1], "network").toNumber(), 0) << "a Facebook friend";
        EXPECT_EQ(tracked, std::vector<std::string>{"23030 35372"});
        EXPECT_FALSE(Member(target_.get(), "connected").toBool());
    }
}

TEST_F(FriendNativesTest, TheNetworksFriendsAreListedByNameWithAnInvitedOneDisabled) {
    LogInOn(kFacebookBit | kCommunity);
    // Of the four only Bob and al qualify: Ann is already a neighbour, and carl belongs to the
    // community, which gives way while Facebook is logged in too.
    const auto bob = AddFriend("Bob", false);
    const auto al = AddFriend("al", false);
    const auto ann = AddFriend("Ann", true);
    const auto carl = AddFriend("carl", false, kCommunity);
    bob->SetName("Bob");
    al->SetName("al");
    // An invitation is remembered as a time under "invited_" and the friend's user key. This entry
    // alone makes al an invited friend; nothing is sent.
    TimestampStore::GetInstance().SetTime("invited_facebook:al", now);
    plume::ASObject* target = Fill(&NativeGetFriendsOfService);
    const std::vector<plume::ASObject*> entries = Entries(target);
    EXPECT_EQ(Texts(entries, "uid"), (std::vector<std::string>{"al", "Bob"}))
        << "Facebook before the community";
    EXPECT_EQ(Texts(entries, "invite_text"), (std::vector<std::string>{"Invited", "Invite"}));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_FALSE(Member(entries[0], "enabled").toBool());
    EXPECT_TRUE(Member(entries[1], "enabled").toBool());
    // The index is the friend's place in this list, so al has 0 and Bob 1. Those not listed have
    // -1.
    EXPECT_EQ((std::vector<int32_t>{al->GetServiceIndex(), bob->GetServiceIndex(), ann->GetServiceIndex(),
                                    carl->GetServiceIndex()}),
              (std::vector<int32_t>{0, 1, -1, -1}));
    EXPECT_TRUE(Member(target, "connected").toBool());
    EXPECT_EQ(std::string(Member(target, "connect_text").toString()), "Connected");
    EXPECT_FALSE(Member(target, "message_visible").toBool());
    EXPECT_EQ(Member(target, "service").toNumber(), 0);
}

TEST_F(FriendNativesTest, TheFriendsMenusMessageSaysWhyNobodyIsListed) {
    struct Case {
        uint32_t loggedIn;
        bool neighbour;
        const char* message;
        // -1 means no network is logged in, 0 is Facebook and 1 the community. In the last case
        // the friend is on Facebook, which isn't logged in, so the community has nobody to show.
        int service;
    } const cases[] = {{0, false, "Log in", -1},
                       {kFacebookBit, true, "All Facebook", 0},
                       {kCommunity, false, "No friends", 1}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.message);
        // A new manager drops the friends and log-ins of the case before.
        delete game_->friendManager;
        game_->friendManager = new FriendManager(game_->socialConnection);
        if (test.loggedIn) LogInOn(test.loggedIn);
        AddFriend("fb", test.neighbour);
        plume::ASObject* target = Fill(&NativeGetFriendsOfService);
        EXPECT_EQ(std::string(Member(target, "message").toString()), test.message);
        EXPECT_TRUE(Member(target, "message_visible").toBool());
        EXPECT_EQ(Member(target, "service").toNumber(), test.service);
        EXPECT_TRUE(Entries(target).empty());
    }
}

TEST_F(FriendNativesTest, NamesSortWithoutRegardToCaseAPrefixFirst) {
    // "Al" and "al" are equal without case and stay in the given order, so the sort has to be
    // stable. "al" begins "ali", which begins "alice", so the shorter name goes first each time.
    const std::vector<std::string> given = {"alice", "Al", "bob", "ALI", "al", "Bo"};
    std::vector<std::shared_ptr<Friend>> list;
    for (const std::string& name : given) {
        list.push_back(std::make_shared<Friend>(name, kFacebookBit));
        list.back()->SetName(name);
    }
    SortFriendsByName(list);
    std::vector<std::string> sorted;
    for (const auto& entry : list)
        sorted.push_back(entry->GetDisplayName());
    EXPECT_EQ(sorted, (std::vector<std::string>{"Al", "al", "ALI", "alice", "Bo", "bob"}))
        << "names equal but for case keep their order";
}

TEST_F(FriendNativesTest, ALogInStartsOnlyWhileLoggedOutAndEveryChoiceButTwitterIsTracked) {
    struct Case {
        int choice;
        uint32_t loggedIn;
        std::vector<std::string> tracked;
        std::vector<std::string> started;
    } const cases[] = {
        {0, kFacebookBit, {"23030 24870"}, {}},
        {0, 0, {"23030 24870"}, {"4 kind 2"}},
        {1, kFacebookBit, {"23030 24871"}, {"2 kind 2"}},
        {2, 0, {}, {"8 kind 2"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.choice);
        delete game_->friendManager;
        game_->friendManager = new FriendManager(game_->socialConnection);
        if (test.loggedIn) LogInOn(test.loggedIn);
        tracked.clear();
        audio_->events.clear();
        NativeLoginService(Call({ASValue(test.choice)}));
        EXPECT_EQ(tracked, test.tracked);
        EXPECT_EQ(logins_.started, test.started);
        // The sound belongs to the start of a log-in: the first case is tracked but silent, since
        // nothing starts.
        EXPECT_EQ(audio_->Names(), test.started.empty() ? std::vector<std::string>{}
                                                        : std::vector<std::string>{"EVT_CONNECTION_LOGIN"});
        // Ends the log-in this case may have opened before its manager is deleted, so that no
        // answer is left over for the next case.
        game_->GetSocialConnection().FinishLogin(false, 0);
        friends().Update();
        logins_.started.clear();
    }
}

TEST_F(FriendNativesTest, ALogOutEndsTheNetworksLogInWithItsSound) {
    LogInOn(kFacebookBit | kTwitterBit);
    // Choice 2 is Twitter, and Facebook's log-in must survive it.
    NativeLogoutService(Call({ASValue(2)}));
    EXPECT_EQ(audio_->Names(), std::vector<std::string>{"EVT_CONNECTION_LOGOUT"});
    EXPECT_FALSE(friends().IsLoggedIn(kTwitterBit, FriendManager::kConnectionsLogin));
    EXPECT_TRUE(friends().IsLoggedIn(kFacebookBit, FriendManager::kConnectionsLogin));
}

// The friend manager on the social networks' facade, whose community service and Facebook keep what
// they are asked to send.
class FriendInvitationTest : public FriendNativesTest {
protected:
    void SetUp() override {
        FriendNativesTest::SetUp();
        for (const auto& network :
             {std::make_pair(CLIENT_SNS_TWLIVE, "live"), std::make_pair(CLIENT_SNS_FACEBOOK, "fb")}) {
            // Only these two networks get a wrapper that records. The short names open the entries
            // in sent_ and show which network a message went through.
            facade().installWrapper(network.first, std::make_unique<InvitedNetwork>(network.second, sent_));
            facade().setSNSInitialized(network.first);
        }
        networks_ = std::make_unique<SocialNetworks>(facade(), game_->socialConnection);
        friends().SetSocialNetworks(networks_.get());
        friends().SetVersionUpdater(&updater_);
        friends().SetConnectionErrorPrompt([this](uint32_t text) { prompts_.push_back(text); });
        // The names differ so that the invitation's text shows whose was used: Zed on the
        // community, Zoe on Facebook.
        friends().SetUserName(kCommunity, "Zed");
        friends().SetUserName(kFacebookBit, "Zoe");
    }
    void TearDown() override {
        // The manager holds a plain pointer to networks_, so it is taken away before the object
        // goes. The facade follows after networks_, which works on it, and while sent_ still
        // exists, because the recording wrappers refer to it.
        friends().SetSocialNetworks(nullptr);
        networks_.reset();
        socialLib::CSingleton<ClientSNSInterface>::releaseInstance();
        FriendNativesTest::TearDown();
    }
    static ClientSNSInterface& facade() { return *socialLib::CSingleton<ClientSNSInterface>::getInstance(); }
    // What the networks were asked to send once the facade has run its queue.
    std::vector<std::string> Sent() {
        for (int frame = 0; frame < kNetworkFrames; ++frame)
            networks_->Update();
        // Moving the vector out leaves sent_ empty, so each call returns what was sent since the
        // call before.
        return std::move(sent_);
    }

    std::vector<std::string> sent_;
    std::unique_ptr<SocialNetworks> networks_;
    VersionUpdater updater_;
    std::vector<uint32_t> prompts_;
};

TEST_F(FriendInvitationTest, AnInvitationIsTrackedByTheFriendsNetworkSentWhereItCanGoAndThenRecorded) {
    struct Case {
        const char* uid;
        uint32_t provider;
        std::vector<std::string> tracked;
        std::vector<std::string> sent;
    } const cases[] = {
        {"fb", kFacebookBit, {"34558 24866"}, {"fb fb request Zoe has invited you to play."}},
        {"live", kCommunity, {"34558 24867"}, {"live live 1 Zed has invited you to play."}},
        {"tw", kTwitterBit, {"34558 32295"}, {}},
        {"keeper", kCharacter, {}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.uid);
        const auto invited = AddFriend(test.uid, false, test.provider);
        tracked.clear();
        NativeInviteFriend(Call({ASValue(test.uid)}));
        EXPECT_EQ(tracked, test.tracked);
        EXPECT_EQ(Sent(), test.sent);
        EXPECT_EQ(friends().HasFriendTimestamp(*invited), !test.sent.empty()) << "recorded once sent";
    }
    tracked.clear();
    // A uid that no friend has is passed over without tracking or a message.
    NativeInviteFriend(Call({ASValue("nobody")}));
    EXPECT_TRUE(tracked.empty());
    EXPECT_TRUE(prompts_.empty());
}

TEST_F(FriendInvitationTest, WhileTheVersionAsksForAnUpdateNoInvitationGoesAndTheUpdateMessageShows) {
    const auto invited = AddFriend("fb", false, kFacebookBit);
    updater_.SetUpdateLevel(VersionUpdater::kLastUpdateLevel);
    EXPECT_FALSE(friends().InviteFriend(*invited));
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(friends().HasFriendTimestamp(*invited));
    EXPECT_EQ(prompts_, std::vector<uint32_t>{FriendManager::kUpdateNeededText});
    // With the level back at 0 the same friend can be invited, so the refusal left no mark on him.
    updater_.SetUpdateLevel(0);
    EXPECT_TRUE(friends().InviteFriend(*invited));
    // One entry, not two: the refused invitation was not kept back to be sent later.
    EXPECT_EQ(Sent().size(), 1u);
    friends().SetSocialNetworks(nullptr);
    // A new friend is needed because the first has an invitation recorded by now, which would hide
    // whether this call records one.
    const auto other = AddFriend("fb2", false, kFacebookBit);
    EXPECT_FALSE(friends().InviteFriend(*other)) << "no networks";
    EXPECT_FALSE(friends().HasFriendTimestamp(*other));
}

} // namespace
