#pragma once

#include "online/twlive/TWLiveManager/TWXPlayerSocket.h"

#include <optional>
#include <string>

namespace twlive {

// The player client's HTTP/1.1 requests (the whole URL in the request line, a Host line, a form body
// for POST) and the body of the last reply. It owns one socket.
template <class Twin> class BasicPlayerHttp : public TWXPlayerSocketObserver {
public:
    static constexpr size_t kMaxGetRequest = 1023;
    enum class Sent { Started, InvalidParameters, TooLong };

    // The host as the Host line carries it, the name and port to connect to, the protocol version.
    BasicPlayerHttp(std::string host, std::string hostName, int32_t port, std::string version);
    ~BasicPlayerHttp() override;

    // A missing URL or query is refused with the "invalid parameters" line; a GET request longer than
    // 1,023 characters is refused whole.
    Sent sendByGet(const std::string* url, const std::string& query);
    Sent sendByPost(const std::string* url, const std::string& body);

    void Run() { socket_.Run(); }
    bool IsBusy() const { return socket_.IsBusy(); }
    bool IsFailed() const { return socket_.IsFailed(); }
    void Stop() { socket_.Stop(); }
    const std::optional<std::string>& reply() const { return reply_; }
    BasicPlayerSocket<Twin>& socket() { return socket_; }

    const std::string& GetSendData() const override { return request_; }
    void OnReceive(const std::string& body) override { reply_ = body; }

private:
    BasicPlayerSocket<Twin> socket_;
    std::string host_;
    std::string version_;
    std::string request_;
    std::optional<std::string> reply_;
};

using TWXPlayerHttp = BasicPlayerHttp<PhoneTwin>;
using TWXPlayerHttpIPad = BasicPlayerHttp<PadTwin>;

} // namespace twlive
