#pragma once

#include "platform/url/UrlConnection.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class ImageView;
class Label;
class View;
} // namespace platform

// What the portal shell and the welcome-back banner share: the language texts, the links they
// compose, the replies they read, the log-in they send and the banner's pictures.
namespace twlive {

// The portal's texts in one language (indices 0 to 9: EN FR DE IT SP JP KR CN BR RU).
struct PortalLanguage {
    const char* code;
    const char* exitQuestion;
    const char* yes;
    const char* no;
    const char* noConnection;
    const char* ok;
};
// Index 0's texts for an index outside 0 to 9.
const PortalLanguage& portalLanguage(int32_t index);

// The values a link template's placeholders stand for.
struct LinkValues {
    std::string gameVersion, gameCode, tgi, trophies;
    int32_t languageIndex = 0;
    bool iPad = false;
};
// Fills every placeholder of the template, in the portal's order, with the device's facts and the
// values; "CTRY" is "XX" when the locale names no country.
std::string fillPortalLink(const std::string& linkTemplate, const LinkValues& values);

// The "key: value" lines of a reply, each trimmed of "\r" at both ends; a line without ": " has an
// empty value.
std::vector<std::pair<std::string, std::string>> replyLines(const std::string& text);
bool equalsIgnoringCase(const std::string& a, const std::string& b);

// Form encoding: every byte but letters, digits and "-._~" as "%XX".
std::string formEncode(const std::string& text);
// "%XX" back to its byte; a "%" not followed by two hexadecimal digits stays as it is.
std::string percentDecode(const std::string& text);
// An HTTPS POST of "username=...&password=..." (both form-encoded) when both are given, else a GET.
// Credentials go over HTTPS only: to another address the request is a GET without them, with a line.
platform::UrlRequest logInRequest(const std::string& url, const std::string& user,
                                  const std::string& password);
// The address begins with "https://", whatever the case of its scheme.
bool isSecureAddress(const std::string& url);

// The banner label's lines: 2 for more than 25 characters, or more than 12 in Japanese or Chinese.
int32_t bannerLines(const std::string& text, int32_t languageIndex);
// The banner label: frame, font and white centred text on the device kind.
void styleBannerLabel(platform::Label& label, bool iPad);

// A request to a portal script whose whole reply is read as text: the data and its end are logged,
// then `done` hears the text, or `failed` the failure. Either may let the request go.
class PortalRequest : private platform::UrlConnectionDelegate {
public:
    PortalRequest(const platform::UrlRequest& request, std::function<void(const std::string&)> done,
                  std::function<void()> failed);
    ~PortalRequest() override;

private:
    void connectionDidReceiveData(platform::UrlConnection& connection, const std::string& bytes) override;
    void connectionDidFinishLoading(platform::UrlConnection& connection) override;
    void connectionDidFailWithError(platform::UrlConnection& connection, const std::string& error) override;

    std::function<void(const std::string&)> done_;
    std::function<void()> failed_;
    std::string received_;
    std::unique_ptr<platform::UrlConnection> connection_;
};

// Loads a picture into an image view without holding up the main loop; a picture that cannot be
// had leaves the view as it was. Goes away with its downloads.
class ImageLoads {
public:
    ImageLoads();
    ~ImageLoads();
    void load(const std::string& url, platform::ImageView* view);
    // The banner's icon view, its frame on the device kind, with its picture on the way.
    std::unique_ptr<platform::ImageView> icon(const std::string& url, bool iPad);

private:
    class Download;
    std::vector<std::unique_ptr<Download>> downloads_;
};

} // namespace twlive
