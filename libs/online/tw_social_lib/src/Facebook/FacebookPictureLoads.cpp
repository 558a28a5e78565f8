#include "online/tw_social_lib/src/Facebook/FacebookPictureLoads.h"

#include <cctype>

namespace {

constexpr long kPictureHttpOk = 200;
constexpr char kPictureScheme[] = "https://";

bool overHttps(const std::string& address) {
    if (address.size() < sizeof(kPictureScheme) - 1) return false;
    for (size_t i = 0; i + 1 < sizeof(kPictureScheme); ++i)
        if (std::tolower(static_cast<unsigned char>(address[i])) != kPictureScheme[i]) return false;
    return true;
}

} // namespace

FacebookPictureLoads::FacebookPictureLoads(uint64_t requestId, std::vector<FacebookPicture> pictures,
                                           FindRequest find)
    : requestId_(requestId), pictures_(std::move(pictures)), find_(std::move(find)) {
    StartNext();
}

FacebookPictureLoads::~FacebookPictureLoads() = default;

void FacebookPictureLoads::StartNext() {
    // The next picture that may be asked for; the others stay empty.
    while (next_ < pictures_.size() && !overHttps(pictures_[next_].address))
        ++next_;
    SNSRequestState* request = find_(requestId_);
    if (!request || next_ >= pictures_.size()) {
        if (request) request->succeed();
        connection_.reset();
        done_ = true;
        return;
    }
    bytes_.clear();
    platform::UrlRequest download;
    download.url = pictures_[next_].address;
    download.maxBodyBytes = kMaxPictureBytes;
    connection_ = std::make_unique<platform::UrlConnection>(
        download, static_cast<platform::UrlConnectionDelegate*>(this));
}

void FacebookPictureLoads::Took(const std::string& bytes) {
    if (SNSRequestState* request = find_(requestId_)) {
        const FacebookPicture& picture = pictures_[next_];
        CDynamicMemoryStream& target = picture.userId.empty()
                                           ? request->m_streamResult
                                           : request->m_userDataResult[picture.userId].m_picture;
        target.writeData(bytes.data(), unsigned(bytes.size()));
    }
    ++next_;
    StartNext(); // lets the connection that called go
}

void FacebookPictureLoads::connectionDidReceiveData(platform::UrlConnection&, const std::string& bytes) {
    bytes_ += bytes;
}

void FacebookPictureLoads::connectionDidFinishLoading(platform::UrlConnection& connection) {
    Took(connection.statusCode() == kPictureHttpOk ? bytes_ : std::string());
}

void FacebookPictureLoads::connectionDidFailWithError(platform::UrlConnection&, const std::string&) {
    Took(std::string());
}
