// RSS replies of the player-services scripts read into channels and items.
#include "FuzzInput.h"

#include "TWXPlayer/src/Online/RssFeed.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ChannelList channels;
    ReadRssReply(channels, reinterpret_cast<const char*>(data), size);
    return 0;
}
