/*
 * Runs the player client over real loopback sockets and checks the bytes it sends, how replies
 * reach its observer and when it gives up waiting. A test that needs a server starts a peer,
 * writes the peer's port into the configuration file and then creates the client, in that order.
 * Sending starts a request, and repeated Update calls carry it on until the observer hears
 * something or the request ends. The client's time comes from the fixture's `now`, which moves
 * when a test sets it, so timeouts can be checked to the millisecond. Real-time deadlines merely
 * keep a failing test from hanging. Host names go to a resolver of the test, which runs on a
 * lookup thread.
 */
#include "PlayerClientFixture.h"
#include "support/LogCapture.h"

#include <mutex>

namespace portaltest {
namespace {

using testsupport::ScriptedPeer;

// A peer that keeps every request and answers each with the reply's chunks in order, then closes or
// keeps the connection open until the client closes it.
class AnsweringPeer {
public:
    // Close ends the reply by closing after the last chunk. KeepOpen waits for the client to close
    // first, so the client has to see the end of the reply from its length.
    enum class End { Close, KeepOpen };
    explicit AnsweringPeer(std::vector<std::string> chunks, End end = End::Close)
        : chunks_(std::move(chunks)), peer_([this, end](int connection) {
              const std::string request = ReadRequest(connection);
              {
                  // The request is stored before any chunk is written, so a test that has heard a
                  // reply will find its request in Requests(). The lock is needed because the
                  // handler and the test may touch the list at the same time.
                  std::lock_guard<std::mutex> hold(lock_);
                  requests_.push_back(request);
              }
              // Each chunk is read on its own: the next goes once the client has read it.
              for (const std::string& chunk : chunks_) {
                  ScriptedPeer::Write(connection, chunk);
                  ScriptedPeer::AwaitRead(connection);
              }
              if (end == End::KeepOpen) ScriptedPeer::ReadAll(connection);
              ScriptedPeer::EndWriting(connection);
          }) {}

    int Port() const { return peer_.Port(); }
    int Connections() const { return peer_.Connections(); }
    // Returns a copy made under the lock, so the caller can go on reading while later connections
    // add requests.
    std::vector<std::string> Requests() {
        std::lock_guard<std::mutex> hold(lock_);
        return requests_;
    }

private:
    std::vector<std::string> chunks_;
    std::mutex lock_;
    std::vector<std::string> requests_;
    // Declared last on purpose of order: members are built from top to bottom and destroyed in
    // reverse, so the chunks, lock and list its handler uses exist before it and outlast it.
    ScriptedPeer peer_;
};

// Bits are packed six to a character, lowest first. "a" is 97: its low six bits are 33, written H,
// and the remaining 1 is written b. The two bytes past 127 show why bytes must be taken unsigned:
// shifting a negative value would bring sign bits into the last character.
TEST(PlayerEncodingTest, String2BlobTakesBytesUnsignedAndDecodesBack) {
    struct Case {
        std::string text, blob;
    } cases[] = {{"", ""}, {"a", "Hb"}, {"abc", "Hj2y"}, {"\xC3\xA9", "dNk"}};
    for (const Case& c : cases) {
        EXPECT_EQ(twlive::String2Blob(c.text), c.blob) << c.blob;
        EXPECT_EQ(testsupport::DecodeString2Blob(twlive::String2Blob(c.text)), c.text);
    }
    EXPECT_EQ(twlive::String2Blob(std::string(7, 'x')).size(), 10u); // 56 bits in 6-bit characters
}

TEST(PlayerEncodingTest, FieldsAreTheRunsBetweenSeparators) {
    // Fields are counted from 0, so "a||b" holds "a", an empty field and "b". CopyFieldAt answers
    // the offset where the field starts, 3 for "b", and -1 for an empty one. An index past the end
    // gives empty text.
    std::string field;
    EXPECT_EQ(twlive::CopyFieldAt("a||b", 1, '|', field), -1);
    EXPECT_EQ(field, "");
    EXPECT_EQ(twlive::CopyFieldAt("a||b", 2, '|', field), 3);
    EXPECT_EQ(field, "b");
    EXPECT_EQ(twlive::CopyField("a||b", 7, '|'), "");
}

TEST_F(PlayerClientTest, TrophyListGoesInOneGetLineWithHostAndItsReplyIsRouted) {
    AnsweringPeer peer({Reply("f|86|r|s|7,9|")});
    WriteConfigFor(peer.Port());
    twlive::TWXPlayerUser user;
    RecordingObserver<twlive::PhoneTwin> observer;
    user.setObserver(&observer);
    user.setUserKey("k");
    user.sendGetGameTrophyList(twlive::TWXPlayerUser::kNoPage);
    UpdateUntilHeard(user, observer);

    EXPECT_EQ(observer.heard, std::vector<std::string>{"success 86 7,9|"});
    ASSERT_EQ(peer.Requests().size(), 1u);
    const std::string request = peer.Requests()[0];
    // The record is a row of names and values: function 86, game 1234 from the configuration's TGI
    // line, and the user key. kNoPage leaves out the p pair that a page number would add.
    EXPECT_EQ(RecordOf(request), "f|86|i|1234|u|k|");
    const std::string address = std::string(kHost) + ":" + std::to_string(peer.Port());
    EXPECT_EQ(request, "GET http://" + address +
                           "/xp/players.php?b=" + twlive::String2Blob("f|86|i|1234|u|k|") +
                           "&v=1.2 HTTP/1.1\r\nHost: " + address + "\r\n\r\n");
    EXPECT_EQ(user.functionId(), 86); // the id of the last send stays until the next
}

// The id told to the observer comes from the reply, not from the request: each case sends function
// 65, yet "g|3" is heard as 503. After r, s means success with the rest as payload and e means
// failure with a code. The letter q there ends the request without a callback, while a wrong
// leading token, a wrong token in place of r or an empty body is a network error.
TEST_F(PlayerClientTest, RepliesAreRoutedByTheirOwnTokens) {
    struct Case {
        std::string body, heard;
    } cases[] = {
        {"f|65|r|e|64", "failure 65 64"},
        {"g|3|r|s|x", "success 503 x"},
        {"f|65|r|q|1", ""},
        {"h|65|r|s|1", "network error"},
        {"f|65|x|s|1", "network error"},
        {"", "network error"},
        // A group's id is 500 past its number: one that would pass the 32-bit range is no id.
        {"g|2147483147|r|s|x", "success 2147483647 x"},
        {"g|2147483148|r|s|x", "network error"},
        {"g|99999999999|r|s|x", "network error"},
    };
    for (const Case& c : cases) {
        AnsweringPeer peer({Reply(c.body)});
        WriteConfigFor(peer.Port());
        twlive::TWXPlayerUserIPad user;
        RecordingObserver<twlive::PadTwin> observer;
        user.setObserver(&observer);
        user.sendGetUserStoreData("saveFile", nullptr);
        // For the silent q case this returns because the request is no longer pending, since
        // nothing is ever heard.
        UpdateUntilHeard(user, observer);
        EXPECT_EQ(observer.heard,
                  c.heard.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.heard})
            << c.body;
        EXPECT_FALSE(user.isPending()) << c.body;
    }
}

TEST_F(PlayerClientTest, BodyIsCollectedToItsLengthWhateverTheChunksAndTheHeadersCase) {
    // Eight characters of routing and the payload "abc|" make the 12 bytes that the cases
    // announce. Its id is 1 although function 86 was sent, so "success 1" is expected.
    const std::string twelve = "f|1|r|s|abc|";
    ASSERT_EQ(twelve.size(), 12u);
    const std::string status = "HTTP/1.1 200 OK\r\n";
    using End = AnsweringPeer::End;
    struct Case {
        std::string name;
        std::vector<std::string> chunks;
        End end; // a peer that keeps the connection open completes a reply only by its length
    } cases[] = {
        {"5 + 7",
         {status + "Content-Length: 12\r\nServer: t\r\n\r\n" + twelve.substr(0, 5), twelve.substr(5)},
         End::KeepOpen},
        {"last header line", {status + "Content-Length: 12\r\n\r\n" + twelve}, End::KeepOpen},
        {"lower case", {status + "content-length:12\r\n\r\n" + twelve}, End::KeepOpen},
        {"header cut", {status + "Content-Le", "ngth: 12\r\n\r\n" + twelve}, End::KeepOpen},
        {"more than announced", {status + "Content-Length: 12\r\n\r\n" + twelve + "tail"}, End::KeepOpen},
        {"no length, closed", {status + "\r\n" + twelve}, End::Close},
    };
    // A client that misread the length would wait in vain on the kept-open connections. One that
    // ignored it would pass "abc|tail" on in the case with extra bytes.
    for (const Case& c : cases) {
        AnsweringPeer peer(c.chunks, c.end);
        WriteConfigFor(peer.Port());
        const auto heard = Heard<twlive::PhoneTwin>([](auto& user) { user.sendGetGameTrophyList(2); });
        EXPECT_EQ(heard, std::vector<std::string>{"success 1 abc|"}) << c.name;
        // No user key was given, so the u field is there but empty, and page 2 adds the p pair.
        EXPECT_EQ(RecordOf(peer.Requests().at(0)), "f|86|i|1234|u||p|2|") << c.name;
    }
}

// The cases are a length far beyond the body, 11 body bytes where 40 were announced, a length that
// is not wholly a number, a header cut short and a connection closed without a byte. None of them
// may reach the observer as a success, even though several bodies begin like one.
TEST_F(PlayerClientTest, DamagedRepliesAreNetworkErrors) {
    const std::vector<std::string> replies[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 99999999\r\n\r\nf|1|r|s|"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\nf|1|r|s|cut"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 1x\r\n\r\nf|1|r|s|"},
        {"HTTP/1.1 200 OK\r\nContent-Len"},
        {},
    };
    for (const auto& chunks : replies) {
        AnsweringPeer peer(chunks);
        WriteConfigFor(peer.Port());
        const auto heard = Heard<twlive::PhoneTwin>(
            [](auto& user) { user.sendGetGameTrophyList(twlive::TWXPlayerUser::kNoPage); });
        EXPECT_EQ(heard, std::vector<std::string>{"network error"}) << (chunks.empty() ? "" : chunks[0]);
    }
}

TEST_F(PlayerClientTest, ASilentServerTimesOutAt18001MsAndNotBefore) {
    std::atomic<bool> requested{false};
    ScriptedPeer peer([&](int connection) {
        ReadRequest(connection);
        requested = true;
        ScriptedPeer::ReadAll(connection); // silent until the client or the test goes
    });
    WriteConfigFor(peer.Port());
    twlive::TWXPlayerUser user;
    RecordingObserver<twlive::PhoneTwin> observer;
    user.setObserver(&observer);
    const int64_t sent = now;
    user.sendGetGameTrophyList(twlive::TWXPlayerUser::kNoPage);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The clock of the test stands still here, but the sockets are real, so the client must be
    // updated until the peer has the whole request. Moving the time earlier would test a request
    // still being sent.
    while (!requested && std::chrono::steady_clock::now() < deadline)
        user.Update();
    ASSERT_TRUE(requested);
    now = sent + 18000;
    user.Update();
    EXPECT_TRUE(observer.heard.empty());
    now = sent + 18001;
    user.Update();
    EXPECT_EQ(observer.heard, std::vector<std::string>{"timeout 86"});
    // A timeout clears the function id, unlike a success, which leaves the id of the last send in
    // place.
    EXPECT_EQ(user.functionId(), -1);
    EXPECT_FALSE(user.isPending());
}

TEST_F(PlayerClientTest, AHostWithoutAnAddressIsANetworkErrorAt10000Ms) {
    // The fixture's resolver still counts the call and then answers false, so there is no address
    // to connect to and the port below is a mere filler.
    resolves = false;
    WriteConfigFor(80);
    twlive::TWXPlayerUser user;
    RecordingObserver<twlive::PhoneTwin> observer;
    user.setObserver(&observer);
    const int64_t sent = now;
    user.sendGetGameTrophyList(twlive::TWXPlayerUser::kNoPage);
    user.Update(); // starts the lookup
    ASSERT_TRUE(testsupport::WaitUntil([&] { return lookups == 1; }));
    twlive::InitSockets(); // waits for the lookup thread
    now = sent + 9999;
    user.Update();
    EXPECT_TRUE(observer.heard.empty());
    now = sent + 10000;
    user.Update();
    EXPECT_EQ(lookups, 1); // a failed lookup is not repeated within the request
    user.Update();
    EXPECT_EQ(observer.heard, std::vector<std::string>{"network error"});
}

TEST_F(PlayerClientTest, ASecondRequestFindsTheHostInTheCache) {
    AnsweringPeer peer({Reply("f|86|r|s|")});
    WriteConfigFor(peer.Port());
    twlive::TWXPlayerUser user;
    RecordingObserver<twlive::PhoneTwin> observer;
    user.setObserver(&observer);
    user.sendGetGameTrophyList(twlive::TWXPlayerUser::kNoPage);
    UpdateUntilHeard(user, observer);
    // Capturing starts after the first request is over, so the cache line checked below must come
    // from the second.
    testsupport::LogCapture log;
    // UpdateUntilHeard stops as soon as anything has been heard, so without this the second
    // request would get no updates at all.
    observer.heard.clear();
    user.sendGetGameTrophyList(twlive::TWXPlayerUser::kNoPage);
    UpdateUntilHeard(user, observer);
    EXPECT_EQ(observer.heard, std::vector<std::string>{"success 86 "});
    EXPECT_EQ(lookups, 1);
    EXPECT_TRUE(log.contains(twf::kStandardOutput, "GetHostByName() Existed players.test \n"));
}

TEST_F(PlayerClientTest, APhotoWithALongUserKeyGoesWholeByPost) {
    AnsweringPeer peer({Reply("f|71|r|s|")});
    WriteConfigFor(peer.Port());
    twlive::TWXPlayerUser user;
    RecordingObserver<twlive::PhoneTwin> observer;
    user.setObserver(&observer);
    // With a key this long the encoded record takes over 6,700 characters, more than one
    // 4,096-byte read of the peer. A body sent in part would show up in the decoded record.
    const std::string key(5000, 'K');
    user.setUserKey(key.c_str());
    EXPECT_EQ(user.sendUploadUserPhoto("\"iVBORw0KGgo"), 1);
    UpdateUntilHeard(user, observer);
    EXPECT_EQ(observer.heard, std::vector<std::string>{"success 71 "});
    const std::string request = peer.Requests().at(0);
    EXPECT_EQ(request.rfind("POST http://", 0), 0u);
    // Searching from the blank line on makes sure that the record is found in the body and not in
    // the address.
    EXPECT_EQ(RecordOf(request.substr(request.find("\r\n\r\n"))),
              "f|71|i|1234|u|" + key + "|d|\"iVBORw0KGgo|");
    EXPECT_NE(request.find("&v=1.2"), std::string::npos);
}

// A refused send answers 0 and tells the observer code -100 before it returns: no Update is called
// in this test. The peer is there to show that no connection was made.
TEST_F(PlayerClientTest, RequestsRefusedForTheirArgumentsSendNothing) {
    AnsweringPeer peer({Reply("f|1|r|s|")});
    WriteConfigFor(peer.Port());
    twlive::TWXPlayerUser phone;
    twlive::TWXPlayerUserIPad pad;
    RecordingObserver<twlive::PhoneTwin> phoneObserver;
    RecordingObserver<twlive::PadTwin> padObserver;
    phone.setObserver(&phoneObserver);
    pad.setObserver(&padObserver);
    EXPECT_EQ(phone.sendAwardTrophy(nullptr, 0), 0);
    EXPECT_EQ(phone.sendGetUserStoreData(nullptr, nullptr), 0);
    // Encoding turns 8 bits into 6-bit characters, so the 800 bytes of this key alone become
    // 1,067.
    EXPECT_EQ(phone.sendGetUserStoreData(std::string(800, 'k').c_str(), nullptr), 0); // past 1,023 characters
    // Sixty ids of five digits and the 59 commas between them.
    const std::vector<int32_t> ids(60, 12345); // 359 characters: room on the phone, not on the pad
    EXPECT_EQ(pad.sendAwardTrophy(ids.data(), int32_t(ids.size())), 0);
    EXPECT_EQ(phoneObserver.heard,
              (std::vector<std::string>{"failure 85 -100", "failure 65 -100", "failure 65 -100"}));
    EXPECT_EQ(padObserver.heard, std::vector<std::string>{"failure 85 -100"});
    EXPECT_FALSE(phone.isPending());
    EXPECT_EQ(peer.Connections(), 0);
}

TEST_F(PlayerClientTest, RecordsCarryTheirFieldsAsTheServerReadsThem) {
    AnsweringPeer peer({Reply("f|65|r|s|n|name|data|")});
    WriteConfigFor(peer.Port());
    // The cases cover ids joined by commas with none after the last, the un pair that appears when
    // a user number is given, and a photo text that is sent up to its dash, "s12-34" becoming
    // "s12".
    struct Case {
        std::function<void(twlive::TWXPlayerUser&)> send;
        std::string record;
    } cases[] = {
        {[](twlive::TWXPlayerUser& u) {
             const int32_t ids[] = {7, 9};
             u.sendAwardTrophy(ids, 2);
         },
         "f|85|i|1234|u|k|t|7,9|"},
        {[](twlive::TWXPlayerUser& u) {
             const int32_t ids[] = {12};
             u.sendAwardTrophy(ids, 1);
         },
         "f|85|i|1234|u|k|t|12|"},
        {[](twlive::TWXPlayerUser& u) { u.sendGetUserStoreData("saveFile", nullptr); },
         "f|65|i|1234|u|k|k|saveFile|"},
        {[](twlive::TWXPlayerUser& u) { u.sendGetUserStoreData("saveFile", "42"); },
         "f|65|i|1234|u|k|k|saveFile|un|42|"},
        {[](twlive::TWXPlayerUser& u) { u.sendSetUserStoreData("saveFile", "d1"); },
         "f|66|i|1234|u|k|k|saveFile|d|d1|"},
        {[](twlive::TWXPlayerUser& u) { u.sendUploadUserPhoto("s12-34"); }, "f|71|i|1234|u|k|d|s12|"},
    };
    for (const Case& c : cases) {
        // One peer answers all the cases with the same reply to function 65. What is heard does
        // not matter here, but waiting for it means that the request is already stored when it is
        // read below.
        Heard<twlive::PhoneTwin>(c.send, "k");
        const std::string request = peer.Requests().back();
        // A POST carries its record after the blank line and a GET after the question mark, so the
        // search starts at the matching place.
        EXPECT_EQ(RecordOf(request.substr(request.find(request[0] == 'P' ? "\r\n\r\n" : "?"))), c.record);
    }
    twlive::TWXPlayerUser user;
    RecordingObserver<twlive::PhoneTwin> observer;
    user.setObserver(&observer);
    user.sendGetUserStoreData("saveFile", nullptr);
    UpdateUntilHeard(user, observer);
    // The payload's fields are "n", "name" and "data", and the client keeps the third as the
    // download. The observer still gets the payload whole.
    EXPECT_EQ(user.downloadData(), std::string("data"));
    EXPECT_EQ(observer.heard, std::vector<std::string>{"success 65 n|name|data|"});
    // Without an id text the number is 0.
    EXPECT_EQ(user.getUserNumber(), 0);
    user.setUserIdText("42");
    EXPECT_EQ(user.getUserNumber(), 42);
}

// The fixture's directory starts out empty, so there is no server to look up, and a single Update
// is enough to end the request.
TEST_F(PlayerClientTest, WithoutAConfigurationARequestEndsAsANetworkError) {
    twlive::TWXPlayerUser user;
    RecordingObserver<twlive::PhoneTwin> observer;
    user.setObserver(&observer);
    user.sendGetGameTrophyList(twlive::TWXPlayerUser::kNoPage);
    user.Update();
    EXPECT_EQ(observer.heard, std::vector<std::string>{"network error"});
}

} // namespace
} // namespace portaltest

namespace portaltest {
namespace {

TEST_F(PlayerClientTest, TheBundlesConfigurationsNameTheGameAndNoServer) {
    // The prefixes are shared by the process, so they are set anew before each client is made,
    // first to the phone's resources and then to the pad's.
    twlive::SetPathPrefixes(twlive::ResourcePrefix<twlive::PhoneTwin>(BUNDLE_DIR), dir.path() + "/");
    const twlive::TWXPlayerUser phone;
    twlive::SetPathPrefixes(twlive::ResourcePrefix<twlive::PadTwin>(BUNDLE_DIR), dir.path() + "/");
    const twlive::TWXPlayerUserIPad pad;
    for (const twlive::PlayerConfig* config : {&phone.config(), &pad.config()}) {
        EXPECT_EQ(config->gameId, 1234);
        EXPECT_EQ(config->version, "1.0");
        EXPECT_EQ(config->url, "");
    }
}

} // namespace
} // namespace portaltest

namespace portaltest {
namespace {

TEST_F(PlayerClientTest, AClientThatGoesWhileItsLookupRunsIsNotTouchedByIt) {
    std::atomic<bool> release{false};
    std::atomic<bool> looking{false};
    // The resolver is held inside the call until the test releases it, which keeps the lookup
    // running while the client is destroyed.
    twlive::hostcache::setResolver([&](const std::string&, twlive::hostcache::Address& address) {
        looking = true;
        testsupport::WaitUntil([&] { return release.load(); });
        address.bytes[0] = 127;
        address.bytes[3] = 1;
        return true;
    });
    WriteConfigFor(80);
    {
        twlive::TWXPlayerUser user;
        user.sendGetGameTrophyList(twlive::TWXPlayerUser::kNoPage);
        user.Update();
        // Without this wait the client could go before its lookup had entered the resolver, and
        // the test would not reach the case it is about.
        ASSERT_TRUE(testsupport::WaitUntil([&] { return looking.load(); }));
    }
    release = true; // the lookup ends and publishes into the cache, not into the gone socket
    twlive::hostcache::Address address;
    // The entry is published from the lookup thread, so it has to be waited for. Once it is there
    // the resolver has returned and no longer uses the local flags it refers to.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return twlive::hostcache::find(kHost, address); }));
    EXPECT_EQ(address.bytes[0], 127);
}

} // namespace
} // namespace portaltest

namespace portaltest {
namespace {

// The least a socket accepts as its observer. GetSendData hands out a reference, so the text is a
// member that lives as long as the observer.
struct NoRequest : twlive::TWXPlayerSocketObserver {
    const std::string& GetSendData() const override { return text; }
    void OnReceive(const std::string&) override {}
    std::string text;
};

// Stopping an idle socket leaves it IDLE rather than STOPPED. After Start the same call moves it
// to STOPPED, and it no longer counts as busy.
TEST_F(PlayerClientTest, AStopOnlyStopsARequestUnderWay) {
    NoRequest observer;
    twlive::TWXPlayerSocketIPad socket(kHost, 80, &observer);
    socket.Stop();
    EXPECT_EQ(socket.GetState(), twlive::TWXPlayerSocketIPad::IDLE);
    EXPECT_EQ(socket.Select(twlive::TWXPlayerSocketIPad::SELECT_READ), -1); // no descriptor yet
    socket.Start();
    EXPECT_TRUE(socket.IsBusy());
    socket.Stop();
    EXPECT_EQ(socket.GetState(), twlive::TWXPlayerSocketIPad::STOPPED);
    EXPECT_FALSE(socket.IsBusy());
}

} // namespace
} // namespace portaltest
