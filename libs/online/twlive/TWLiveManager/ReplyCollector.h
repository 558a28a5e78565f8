#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace twlive {

// Collects an HTTP reply chunk by chunk: the header block once it is all there, then the body up to
// its Content-Length (a header of any case of letters), or up to the close when there is none.
class ReplyCollector {
public:
    static constexpr size_t kMaxReplyBytes = 1 << 20; // header and body together

    enum class Progress { More, Complete, Damaged };

    void reset();
    Progress add(const char* bytes, size_t count);
    // The peer closed the connection.
    Progress close() const;
    // The body; complete only once add or close said so.
    const std::string& body() const { return text_; }

private:
    std::string text_;
    bool headerTaken_ = false;
    int64_t expectedLength_ = -1; // -1: no Content-Length
};

} // namespace twlive
