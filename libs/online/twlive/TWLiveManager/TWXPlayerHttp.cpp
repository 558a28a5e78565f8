#include "online/twlive/TWLiveManager/TWXPlayerHttp.h"

#include "twf/log/Log.h"

namespace twlive {
namespace {

void logHttpLine(const char* name, const char* text) {
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "%s::%s\n", name, text);
}

} // namespace

template <class Twin>
BasicPlayerHttp<Twin>::BasicPlayerHttp(std::string host, std::string hostName, int32_t port,
                                       std::string version)
    : socket_(std::move(hostName), port, this), host_(std::move(host)), version_(std::move(version)) {}

template <class Twin> BasicPlayerHttp<Twin>::~BasicPlayerHttp() {
    socket_.Stop();
}

template <class Twin>
typename BasicPlayerHttp<Twin>::Sent BasicPlayerHttp<Twin>::sendByGet(const std::string* url,
                                                                      const std::string& query) {
    logHttpLine(Twin::kHttp, "sendByGet()");
    if (!url || url->empty() || query.empty()) {
        logHttpLine(Twin::kHttp, "sendByGet() invalid parameters");
        return Sent::InvalidParameters;
    }
    std::string request =
        "GET " + *url + "?" + query + "&v=" + version_ + " HTTP/1.1\r\nHost: " + host_ + "\r\n\r\n";
    if (request.size() > kMaxGetRequest) {
        logHttpLine(Twin::kHttp, "sendByGet() request too long");
        return Sent::TooLong;
    }
    request_ = std::move(request);
    reply_.reset();
    socket_.Start();
    return Sent::Started;
}

template <class Twin>
typename BasicPlayerHttp<Twin>::Sent BasicPlayerHttp<Twin>::sendByPost(const std::string* url,
                                                                       const std::string& body) {
    logHttpLine(Twin::kHttp, "sendByPost()");
    if (!url || url->empty() || body.empty()) {
        logHttpLine(Twin::kHttp, "sendByPost() invalid parameters");
        return Sent::InvalidParameters;
    }
    const std::string form = body + "&v=" + version_;
    request_ = "POST " + *url + " HTTP/1.1\r\nHost: " + host_ +
               "\r\nContent-type: application/x-www-form-urlencoded\r\nContent-length: " +
               std::to_string(form.size()) + "\r\n\r\n" + form;
    reply_.reset();
    socket_.Start();
    return Sent::Started;
}

template class BasicPlayerHttp<PhoneTwin>;
template class BasicPlayerHttp<PadTwin>;

} // namespace twlive
