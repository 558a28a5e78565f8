// The portal player client's readers of outside data: "oconf.bar", the HTTP reply cut into chunks at
// every "\x01" of the input, and the reply body's tokens routed to the observer.
#include "FuzzInput.h"

#include "online/twlive/TWLiveManager/PlayerConfig.h"
#include "online/twlive/TWLiveManager/ReplyCollector.h"
#include "online/twlive/TWLiveManager/TWXPlayerUser.h"

namespace {

struct Quiet : twlive::TWXPlayerObserver {
    void OnNetworkError() override {}
    void OnRequestTimeout(int32_t) override {}
    void OnRequestSuccess(int32_t, const char*, int32_t) override {}
    void OnRequestFailure(int32_t, int32_t) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = fuzzsupport::inputText(data, size);
    std::string error;
    twlive::readPlayerConfig(bytes, error);

    twlive::ReplyCollector reply;
    size_t start = 0;
    for (size_t cut = bytes.find('\x01'); start <= bytes.size(); cut = bytes.find('\x01', start)) {
        const size_t end = cut == std::string::npos ? bytes.size() : cut;
        if (reply.add(bytes.data() + start, end - start) != twlive::ReplyCollector::Progress::More) break;
        start = end + 1;
    }
    reply.close();

    Quiet observer;
    twlive::TWXPlayerUser user;
    user.setObserver(&observer);
    user.http().OnReceive(bytes);
    user.OnUpdateParse();
    return 0;
}
