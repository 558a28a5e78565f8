/*
 * Carries one HTTP request of an observer through a polled state machine. Reset arms it at the
 * resolving state, and each Run call then does at most one state's work: look up the host,
 * connect, send a piece, receive a piece or deliver the body. The platform steps are virtual calls
 * that report back through return values and connectState_. Received bytes gather in response_,
 * from which TakeHeader strips the header, so that the observer gets the body alone.
 */
#include "TWXPlayer/src/Online/TWXPlayerSocket.h"

#include "TWXPlayer/src/Online/PlayerUtility.h"
#include "TWXPlayer/src/Online/TWXPlayerSocketObserver.h"
#include "TWXPlayer/src/Online/Xhttp.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kPercent = 100;

bool saysChunked(const HttpHeaders& headers) {
    const auto coding = headers.find("Transfer-Encoding");
    return coding != headers.end() && coding->second.find("chunked") != std::string::npos;
}

} // namespace

TWXPlayerSocket::TWXPlayerSocket(const char* host, int port, TWXPlayerSocketObserver* observer)
    : port_(port), observer_(observer) {
    SetHost(host);
}

TWXPlayerSocket::~TWXPlayerSocket() = default;

void TWXPlayerSocket::SetHost(const char* host) {
    // Remembers null apart from an empty name, because host_ stores both as empty text and GetHost
    // must still give null for the first.
    hasHost_ = host != nullptr;
    host_ = host ? host : "";
}

int TWXPlayerSocket::Reset() {
    m_state = STATE_RESOLVING;
    connectState_ = CONNECT_NONE;
    std::memset(chunk_, 0, sizeof chunk_);
    // The resolving limit in Run counts from here, and the cleared hostEntry_ below forces a fresh
    // lookup.
    resolveStartMs_ = PlayerUtility::GetTimeMs();
    hostEntry_ = nullptr;
    CloseSocket();
    return -1;
}

void TWXPlayerSocket::Stop() {
    // A finished or failed request keeps its state, so HasError still reports a failure after
    // Stop.
    if (m_state == STATE_IDLE || m_state == STATE_FINISHED || m_state == STATE_FAILED) return;
    m_state = STATE_STOPPED;
    connectState_ = CONNECT_NONE;
    CloseSocket();
}

bool TWXPlayerSocket::IsBusy() const {
    // Relies on the order of the State enum: a new state placed between STATE_RESOLVING and
    // STATE_COMPLETE counts as busy.
    return m_state >= STATE_RESOLVING && m_state <= STATE_COMPLETE;
}

bool TWXPlayerSocket::HasError() const {
    return m_state == STATE_FAILED;
}

int TWXPlayerSocket::GetSendPercentage() const {
    return sendPercentage_ >= 0 && sendPercentage_ <= kPercent ? sendPercentage_ : 0;
}

void TWXPlayerSocket::Fail() {
    CloseSocket();
    // Set after the close, so the failed state stands whatever a CloseSocket override does to
    // m_state.
    m_state = STATE_FAILED;
}

void TWXPlayerSocket::Run() {
    const uint32_t now = PlayerUtility::GetTimeMs();
    switch (m_state) {
    case STATE_RESOLVING:
        if (!hostEntry_) hostEntry_ = GetHostByName(GetHost());
        if (!hostEntry_) {
            // Unsigned subtraction stays right when the millisecond counter wraps: a start of
            // 4294967290 and a now of 5 give 11. Until the limit, the next Run simply looks the
            // name up again.
            if (now - resolveStartMs_ < kResolveLimitMs) return;
            PlayerUtility::Log("XSocket::Run() err = %d \n", GetLastError());
            m_state = STATE_FAILED;
            return;
        }
        if (CreateSocket()) m_state = STATE_CONNECTING;
        return;
    case STATE_CONNECTING: {
        const int connected = Connect();
        if (connected == 1) {
            PlayerUtility::Log("XSocket::Run(): Connected \n");
            sent_ = 0;
            sendPercentage_ = 0;
            sendStartMs_ = now;
            connectState_ = CONNECT_NONE;
            m_state = STATE_SENDING;
        } else if (connectState_ == CONNECT_PENDING) {
            PlayerUtility::Log("XSocket::Run(): Connecting... \n");
        } else {
            PlayerUtility::Log("XSocket::Run(): connect err = %d \n", GetLastError());
            Fail();
            connectState_ = CONNECT_NONE;
        }
        return;
    }
    case STATE_SENDING: {
        const int ready = Select(SELECT_WRITE);
        if (ready < 0) {
            PlayerUtility::Log("XSocket::Run(): select err = %d \n", GetLastError());
            Fail();
        }
        if (ready <= 0 || !observer_) return;
        const int length = observer_->GetSendLength();
        // The length and buffer are asked for anew on each step, so the observer must keep the
        // same bytes until all are sent. A request of 5000 bytes goes as 2048, 2048 and 904 if
        // Send takes each piece whole.
        const int piece = std::min(kChunk, length - sent_);
        const int count = piece > 0 ? Send(observer_->GetSendBuffer() + sent_, piece) : 0;
        if (count < 0) {
            PlayerUtility::Log("XSocket::Run(): send err = %d \n", GetLastError());
            Fail();
            return;
        }
        sent_ += count;
        // Widened to 64 bits because sent_ * 100 would overflow an int above 21474836 bytes. In
        // the 5000-byte case the steps give 40, 81 and 100.
        if (length > 0) sendPercentage_ = int(int64_t(sent_) * kPercent / length);
        if (sent_ < length) return;
        PlayerUtility::Log("XSocket::Run(): Send successful. \n");
        response_.clear();
        awaitingHeader_ = true;
        lengthKnown_ = false;
        PlayerUtility::Log("XSocket::Run(): The amount of sent is: %d\n", sent_);
        PlayerUtility::Log("XSocket::Run(): The time of sent is: %d\n", int32_t(now - sendStartMs_));
        receiveStartMs_ = now;
        m_state = STATE_RECEIVING;
        return;
    }
    case STATE_RECEIVING:
        ReceiveStep();
        return;
    case STATE_COMPLETE:
        PlayerUtility::Log("XSocket::Run(): Close connection \n");
        CloseSocket();
        // The pointer is good only during the call, since response_ is cleared next. The observer
        // must not call Reset from here: the state set below would overwrite it.
        if (observer_) observer_->OnReceiveContent(response_.data(), int(response_.size()));
        response_.clear();
        m_state = STATE_FINISHED;
        return;
    case STATE_FINISHED:
        return;
    case STATE_IDLE:
    case STATE_FAILED:
    case STATE_STOPPED:
        PlayerUtility::Log("TWXPlayerSocket::Run(): m_state is %d, quit Run()!!\n", m_state);
        return;
    default:
        return;
    }
}

void TWXPlayerSocket::ReceiveStep() {
    if (Select(SELECT_READ) < 1) return;
    PlayerUtility::Log("XSocket::Run(): Have someting to receive. \n");
    const int count = Recv(chunk_, kChunk);
    if (count < 0) {
        PlayerUtility::Log("XSocket::Run(): recv err = %d \n", GetLastError());
        Fail();
        if (observer_) observer_->SetReceivedLength(0);
        return;
    }
    if (count == 0) {
        PlayerUtility::Log("XSocket::Run(): Close connection \n");
        // Only the peer's close ends a chunked response, so decoding waits until every chunk is in
        // response_.
        if (chunked_) response_ = Xhttp::DecodeChunked(response_);
        if (observer_) observer_->OnReceiveContent(response_.data(), int(response_.size()));
        response_.clear();
        m_state = STATE_FINISHED;
        return;
    }
    response_.append(chunk_, size_t(count));
    if (awaitingHeader_) {
        // Searches all the bytes gathered so far, because the blank line that ends the header may
        // be split between two reads.
        const size_t end = response_.find(Xhttp::kHeaderEnd);
        if (end == std::string::npos || end < 1) return;
        TakeHeader();
    }
    if (observer_) observer_->SetReceivedLength(int(response_.size()));
    // By now response_ holds body bytes only. A stated length of 0 therefore completes in the same
    // step that took the header.
    if (lengthKnown_ && contentLength_ == int(response_.size())) {
        PlayerUtility::Log("XSocket::Run(): The amount of recv is: %d\n", int(response_.size()));
        PlayerUtility::Log("XSocket::Run(): The time of recv is: %d\n",
                           int32_t(PlayerUtility::GetTimeMs() - receiveStartMs_));
        m_state = STATE_COMPLETE;
    }
}

// Without a usable length the response ends when the peer closes; a chunked one is decoded then.
void TWXPlayerSocket::TakeHeader() {
    const size_t end = response_.find(Xhttp::kHeaderEnd) + Xhttp::kHeaderEndLength;
    const size_t lineEnd = response_.find("\r\n");
    HttpHeaders headers;
    // The parser starts behind the status line: for "HTTP/1.1 200 OK" the line ends at 15 and the
    // headers begin at 17. ReceiveStep has already found the header's end, which the find calls
    // here depend on.
    Xhttp::HttpParseHeaders(response_.data() + lineEnd + 2, int(end - lineEnd - 2), headers);
    const auto length = headers.find(Xhttp::kContentLength);
    contentLength_ = length == headers.end() ? -1 : Xhttp::ParseLength(length->second);
    lengthKnown_ = contentLength_ >= 0;
    // A usable Content-Length wins over the chunked coding, so the body is then taken as it came.
    chunked_ = !lengthKnown_ && saysChunked(headers);
    response_.erase(0, end);
    awaitingHeader_ = false;
}
