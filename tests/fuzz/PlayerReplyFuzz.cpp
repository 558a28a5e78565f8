// Reply bodies of the player-services scripts read by the components that parse them: the head,
// the login's pairs and lists, the configuration's pairs.
#include "FuzzInput.h"

#include "TWXPlayer/src/Online/PlayerUtility.h"
#include "TWXPlayer/src/Online/TWXPlayerLogin.h"
#include "TWXPlayer/src/Online/TWXPlayerObserver.h"
#include "TWXPlayer/src/Online/TWXPlayerSereverConfig.h"

#include "support/TempDir.h"

namespace {

struct Quiet : TWXPlayerObserver {
    void OnNetworkError() override {}
    void OnRequestTimeout(int) override {}
    void OnRequestSuccess(int, const char*, int) override {}
    void OnRequestFailure(int, int) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static testsupport::TempDir documents;
    PlayerUtility::SetDocumentsDirectory(documents.path());
    const std::string bytes = fuzzsupport::inputText(data, size);
    std::vector<char> reply(bytes.begin(), bytes.end());
    Quiet observer;
    TWXPlayerLogin login(true);
    login.SetObserver(&observer);
    login.ParseReply(reply.data(), int(reply.size()));
    TWXPlayerSereverConfig::ClearConfiguration();
    TWXPlayerSereverConfig config("1.2.3", 7);
    config.SetObserver(&observer);
    config.ParseReply(reply.data(), int(reply.size()));
    return 0;
}
