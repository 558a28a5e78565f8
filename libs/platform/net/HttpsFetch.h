#pragma once

#include <map>
#include <string>

namespace platform {

// One answer of a verified transfer. `ok` is false when no answer came (refused peer, failed
// verification, a body over the limit); `error` then says why.
struct HttpsAnswer {
    bool ok = false;
    int status = 0;
    std::string body;
    std::string error;
};

// Synchronous HTTPS transfers on the calling thread, for the social clients' stand-ins. The peer is
// checked against FABLEMOOR_CA_FILE, or the system's roots when it is empty; bodies past
// kHttpsBodyLimit fail, and so do transfers past 15 seconds of connecting, 30 in all, or slower than
// the low-speed limit. Headers are sent as given and never logged.
constexpr size_t kHttpsBodyLimit = 8u << 20;
using HttpsHeaders = std::map<std::string, std::string>;
HttpsAnswer httpsGet(const std::string& url, const HttpsHeaders& headers = {});
HttpsAnswer httpsPost(const std::string& url, const std::string& form, const HttpsHeaders& headers = {});

// Percent-encoding for query and form values: letters, digits and "-._~" stay.
std::string percentEncode(const std::string& text);
// "key=value&..." of the pairs, each value percent-encoded.
std::string formEncode(const std::map<std::string, std::string>& pairs);

} // namespace platform
