/*
 * Assembles an HTTP reply from pieces of any size and tells when it is whole. add() gathers text
 * until the blank line, takes the Content-Length from the header and drops the header, so that
 * text_ then holds only the body. With a length, add() itself reports completion; without one, the
 * end of the connection does, through close(). reset() must come before the next reply.
 */
#include "online/twlive/TWLiveManager/ReplyCollector.h"

#include <algorithm>
#include <cctype>

namespace twlive {
namespace {

constexpr char kHeaderEnd[] = "\r\n\r\n";
constexpr char kLineEnd[] = "\r\n";
constexpr char kLengthHeader[] = "content-length:";
// Any number of 18 digits fits into 64 bits, so std::stoll() below cannot overflow.
constexpr size_t kMaxLengthDigits = 18;
constexpr int64_t kNoLength = -1;
constexpr int64_t kBadLength = -2;

std::string lowerCaseHeader(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The Content-Length of a header block; kNoLength without one, kBadLength for a value that is not a
// length.
int64_t contentLength(const std::string& header) {
    const std::string lower = lowerCaseHeader(header);
    // The search starts at the first line end, which skips the status line. The first matching
    // header decides.
    for (size_t line = lower.find(kLineEnd); line != std::string::npos;
         line = lower.find(kLineEnd, line + 2)) {
        if (lower.compare(line + 2, sizeof(kLengthHeader) - 1, kLengthHeader) != 0) continue;
        size_t at = line + 2 + sizeof(kLengthHeader) - 1;
        while (at < lower.size() && lower[at] == ' ')
            ++at;
        const std::string digits = lower.substr(at, std::min(lower.find(kLineEnd, at), lower.size()) - at);
        if (digits.empty() || digits.size() > kMaxLengthDigits ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return kBadLength;
        return std::stoll(digits);
    }
    return kNoLength;
}

} // namespace

void ReplyCollector::reset() {
    text_.clear();
    headerTaken_ = false;
    expectedLength_ = kNoLength;
}

ReplyCollector::Progress ReplyCollector::add(const char* bytes, size_t count) {
    text_.append(bytes, count);
    if (!headerTaken_) {
        // The whole text is searched each time, so a blank line split between two pieces is still
        // found.
        const size_t end = text_.find(kHeaderEnd);
        if (end == std::string::npos)
            return text_.size() <= kMaxReplyBytes ? Progress::More : Progress::Damaged;
        expectedLength_ = contentLength(text_.substr(0, end));
        // Refused before the body is collected, so an oversized announcement does not fill memory
        // first.
        if (expectedLength_ == kBadLength || expectedLength_ > int64_t(kMaxReplyBytes))
            return Progress::Damaged;
        text_.erase(0, end + sizeof(kHeaderEnd) - 1);
        headerTaken_ = true;
    }
    if (expectedLength_ == kNoLength)
        return text_.size() <= kMaxReplyBytes ? Progress::More : Progress::Damaged;
    if (text_.size() < size_t(expectedLength_)) return Progress::More;
    // Bytes beyond the announced length are cut off; a length of 0 completes as soon as the header
    // has ended.
    text_.resize(size_t(expectedLength_));
    return Progress::Complete;
}

ReplyCollector::Progress ReplyCollector::close() const {
    // With an announced length, a close before add() reported completion means the body is short,
    // so only a reply without one can end here.
    return headerTaken_ && expectedLength_ == kNoLength ? Progress::Complete : Progress::Damaged;
}

} // namespace twlive
