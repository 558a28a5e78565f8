#include "PlayerClientFixture.h"
#include "online/twlive/TWLiveManager/PortalFiles.h"
#include "online/twlive/TWLiveManager/TWLiveState.h"

#include <condition_variable>
#include <map>
#include <mutex>

namespace portaltest {
namespace {

using testsupport::ScriptedPeer;

// The player-services server: one request a connection, answered by the function id of its record;
// keeps every record in the order it came.
class FunctionPeer {
public:
    explicit FunctionPeer(std::map<int, std::string> bodies)
        : bodies_(std::move(bodies)), peer_([this](int connection) {
              const std::string record = RecordOf(ReadRequest(connection));
              const int function = std::atoi(record.c_str() + 2);
              {
                  std::lock_guard<std::mutex> hold(lock_);
                  records_.push_back(record);
              }
              changed_.notify_all();
              const auto body = bodies_.find(function);
              if (body != bodies_.end()) ScriptedPeer::Write(connection, Reply(body->second));
              ScriptedPeer::EndWriting(connection);
          }) {}

    int Port() const { return peer_.Port(); }
    std::vector<std::string> Records() {
        std::lock_guard<std::mutex> hold(lock_);
        return records_;
    }
    // Waits, within a wide real-time bound, until the server holds `count` records.
    bool WaitFor(size_t count) {
        std::unique_lock<std::mutex> hold(lock_);
        return changed_.wait_for(hold, std::chrono::seconds(20), [&] { return records_.size() >= count; });
    }

private:
    std::map<int, std::string> bodies_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::string> records_;
    ScriptedPeer peer_;
};

// What the state machine handed to the controller.
class RecordingListener : public twlive::PortalStateListener {
public:
    void startAlert(const std::string& message) override {
        std::lock_guard<std::mutex> hold(lock_);
        alerts_.push_back(message);
    }
    void reloadPage() override { ++reloads; }
    void avatarUploadEnded() override { ++uploadsEnded; }
    std::vector<std::string> Alerts() {
        std::lock_guard<std::mutex> hold(lock_);
        return alerts_;
    }
    std::atomic<int> reloads{0};
    std::atomic<int> uploadsEnded{0};

private:
    std::mutex lock_;
    std::vector<std::string> alerts_;
};

// Polls, within a wide real-time bound, until the condition holds.
template <class Condition> bool Eventually(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class PortalStateTest : public PlayerClientTest {
protected:
    void Started(twlive::TWLiveStateTWLIVE& state) {
        state.setListener(&listener);
        state.Start();
    }
    RecordingListener listener;
};

TEST_F(PortalStateTest, ATrophyListBindsTheAccountAndAwardsTheFlaggedTrophies) {
    FunctionPeer peer({{86, "f|86|r|s|7^a^b^1^c|9^d^e^2^f|"}, {85, "f|85|r|s|"}});
    WriteConfigFor(peer.Port());
    ASSERT_EQ(twlive::NotifyTrophy(0), 1);
    ASSERT_EQ(twlive::NotifyTrophy(1), 1);
    twlive::TWLiveStateTWLIVE state;
    state.SetUserUid("u9");
    state.SetUserId("42");
    Started(state);
    state.RequestTrophyList();

    ASSERT_TRUE(peer.WaitFor(2));
    EXPECT_EQ(peer.Records()[0], "f|86|i|1234|u|u9|");
    EXPECT_EQ(peer.Records()[1], "f|85|i|1234|u|u9|t|7,9|");
    state.Stop();
    EXPECT_TRUE(twlive::LoadTrophyData(42)); // bound to the signed-in account
}

TEST_F(PortalStateTest, RequestsRaisedTogetherAreEachAnsweredPhotoFirst) {
    FunctionPeer peer({{71, "f|71|r|s|"}, {86, "f|86|r|s|"}});
    WriteConfigFor(peer.Port());
    twlive::TWLiveStateTWLIVE state;
    state.RequestAvatarUpload({'P', 'N', 'G'});
    state.RequestTrophyList();
    Started(state);

    ASSERT_TRUE(peer.WaitFor(2));
    EXPECT_EQ(peer.Records()[0], "f|71|i|1234|u||d|\"UE5H|");
    EXPECT_EQ(peer.Records()[1].rfind("f|86|", 0), 0u);
    EXPECT_TRUE(Eventually([&] { return listener.reloads == 1; })); // the photo's answer came
    EXPECT_EQ(listener.uploadsEnded, 1);
    state.Stop();
}

TEST_F(PortalStateTest, APhotosUploadEndsWithItsAnswerWhicheverItIs) {
    const struct {
        std::map<int, std::string> bodies;
        int reloads;
    } cases[] = {{{{71, "f|71|r|s|"}}, 1}, {{}, 0}}; // answered; the server closes unanswered
    for (const auto& c : cases) {
        FunctionPeer peer(c.bodies);
        WriteConfigFor(peer.Port());
        twlive::TWLiveStateTWLIVE state;
        RecordingListener heard;
        state.setListener(&heard);
        state.Start();
        EXPECT_EQ(heard.uploadsEnded, 0);
        state.RequestAvatarUpload({'P', 'N', 'G'});
        EXPECT_TRUE(Eventually([&] { return heard.uploadsEnded == 1; }));
        state.RequestTrophyList(); // another request's answer is no photo's
        ASSERT_TRUE(peer.WaitFor(2));
        state.Stop();
        EXPECT_EQ(heard.uploadsEnded, 1);
        EXPECT_EQ(heard.reloads, c.reloads);
    }
}

TEST_F(PortalStateTest, ADownloadIsStoredUnderTheLowerCaseNameAndAlerted) {
    FunctionPeer peer({{65, "f|65|r|s|n|ann|hello|"}});
    WriteConfigFor(peer.Port());
    twlive::TWLiveStateTWLIVE state;
    state.SetUserId("42");
    Started(state);
    state.DownloadSaveFile("Save.DAT");

    ASSERT_TRUE(Eventually([&] { return !listener.Alerts().empty(); }));
    EXPECT_EQ(listener.Alerts(), std::vector<std::string>{"Download done"});
    EXPECT_EQ(peer.Records()[0], "f|65|i|1234|u||k|saveFile|un|42|");
    EXPECT_EQ(twlive::LoadFile("save.dat"), std::optional<std::string>("hello"));
    state.Stop();
}

TEST_F(PortalStateTest, SaveFileFailuresAreAlertedByFunction) {
    struct Case {
        std::map<int, std::string> bodies;
        bool upload;
        std::string alert;
    } cases[] = {
        {{{65, "f|65|r|e|64"}}, false, "No file to download"},
        {{{65, "f|65|r|e|3"}}, false, "Download failed"},
        {{{66, "f|66|r|e|1"}}, true, "Upload failed failed"},
        {{{66, "f|66|r|s|"}}, true, "UploadDone done"},
        {{}, true, "No file to upload"}, // no save file at all
    };
    for (const Case& c : cases) {
        FunctionPeer peer(c.bodies);
        WriteConfigFor(peer.Port());
        const bool saved = !c.bodies.empty() && c.upload;
        if (saved) {
            ASSERT_EQ(twlive::SaveFile("game.sav", "ab\0cd", 5), 1);
        }
        RecordingListener heard;
        twlive::TWLiveStateTWLIVE state;
        state.setListener(&heard);
        state.Start();
        if (c.upload)
            state.UploadSaveFile(c.bodies.empty() ? "missing.sav" : "game.sav");
        else
            state.DownloadSaveFile("game.sav");
        ASSERT_TRUE(Eventually([&] { return !heard.Alerts().empty(); })) << c.alert;
        EXPECT_EQ(heard.Alerts(), std::vector<std::string>{c.alert});
        if (saved) {
            EXPECT_EQ(peer.Records()[0], "f|66|i|1234|u||k|saveFile|d|ab|"); // up to the zero byte
        }
        state.Stop();
    }
}

TEST_F(PortalStateTest, AStoppedLoopEndsAndASecondStartRunsOneLoop) {
    twlive::TWLiveStateTWLIVE state;
    Started(state);
    EXPECT_TRUE(state.isLoopRunning());
    state.Stop();
    EXPECT_TRUE(Eventually([&] { return !state.isLoopRunning(); }));
    state.Start();
    state.Start(); // keeps the running loop
    EXPECT_TRUE(state.isLoopRunning());
}

TEST_F(PortalStateTest, InstanceIsTheLatestStateAndNoneAfterIt) {
    {
        twlive::TWLiveStateTWLIVEIPAD state;
        EXPECT_EQ(twlive::TWLiveStateTWLIVEIPAD::Instance(), &state);
    }
    EXPECT_EQ(twlive::TWLiveStateTWLIVEIPAD::Instance(), nullptr);
}

} // namespace
} // namespace portaltest
