// What the community portal reads of its server: reply lines of its scripts, the values of its pages
// (the page is the input, the asked names fixed), the pictures it shows and its popup commands'
// Base64.
#include "FuzzInput.h"

#include "online/twlive/PortalCipher.h"
#include "online/twlive/PortalPages.h"
#include "platform/image/PngDecoder.h"
#include "platform/ui/WebView.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = fuzzsupport::inputText(data, size);
    twlive::replyLines(bytes);
    for (const char* script : {"document.title", "sUserName", "sPassword", "isLoggedOut", "ids[0]", "ids[7]"})
        platform::pageValue(bytes, script);
    std::string error;
    platform::decodePng(bytes, error);
    twlive::decode(bytes);
    return 0;
}
