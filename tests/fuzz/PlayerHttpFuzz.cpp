// The player client's HTTP parser and chunk decoder over any bytes, as a server's answer would come.
#include "FuzzInput.h"

#include "TWXPlayer/src/Online/Xhttp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An exact-size copy, so a read past the answer is a read past the buffer.
    const std::string bytes = fuzzsupport::inputText(data, size);
    std::vector<char> answer(bytes.begin(), bytes.end());
    int major = 0, minor = 0, status = 0, length = 0;
    std::string reason, body;
    HttpHeaders headers;
    Xhttp::HttpParseResponse(answer.data(), int(answer.size()), major, minor, status, reason, headers, length,
                             body);
    Xhttp::DecodeChunked(bytes);
    return 0;
}
