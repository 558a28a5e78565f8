// Reply bodies of the player-services scripts read by the components that parse them: the head,
// the login's pairs and lists, the configuration's pairs, the user, friend, ranking and message
// replies.
#include "FuzzInput.h"

#include "TWXPlayer/src/Online/PlayerUtility.h"
#include "TWXPlayer/src/Online/TWXPlayerLeaderboard.h"
#include "TWXPlayer/src/Online/TWXPlayerLogin.h"
#include "TWXPlayer/src/Online/TWXPlayerMessage.h"
#include "TWXPlayer/src/Online/TWXPlayerObserver.h"
#include "TWXPlayer/src/Online/TWXPlayerSereverConfig.h"
#include "TWXPlayer/src/Online/TWXPlayerUser.h"
#include "TWXPlayer/src/Online/TWXPlayerUserFriend.h"

#include "support/TempDir.h"

namespace {

// Takes whatever callbacks a component makes and drops them, so no outcome of a parse fails the
// input by itself.
struct Quiet : TWXPlayerObserver {
    void OnNetworkError() override {}
    void OnRequestTimeout(int) override {}
    void OnRequestSuccess(int, const char*, int) override {}
    void OnRequestFailure(int, int) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Made on the first input and kept for the life of the process.
    static testsupport::TempDir documents;
    PlayerUtility::SetDocumentsDirectory(documents.path());
    const std::string bytes = fuzzsupport::inputText(data, size);
    // One writable copy, exactly the input's size with no closing zero added, is handed to each
    // component in turn.
    std::vector<char> reply(bytes.begin(), bytes.end());
    // Declared before the components, so it outlives them and their pointers to it.
    Quiet observer;
    auto read = [&](TWXPlayerWebComponent& component) {
        component.SetObserver(&observer);
        component.ParseReply(reply.data(), int(reply.size()));
    };
    TWXPlayerLogin login(true);
    read(login);
    TWXPlayerUser user;
    read(user);
    TWXPlayerUserFriend friends;
    read(friends);
    TWXPlayerLeaderboard board;
    // The input's length picks the fifth argument without using up a byte: 7 bytes pass true, 8
    // pass false.
    board.sendRankGet(-1, 0, 0, 0, size % 2 == 1, false);
    board.Cancel();
    read(board);
    TWXPlayerMessage messages;
    read(messages);
    // Static state is cleared before the object exists, so that one input's configuration doesn't
    // colour the next.
    TWXPlayerSereverConfig::ClearConfiguration();
    TWXPlayerSereverConfig config("1.2.3", 7);
    read(config);
    return 0;
}
