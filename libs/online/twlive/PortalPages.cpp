#include "online/twlive/PortalPages.h"

#include "online/twlive/PortalCipher.h"
#include "platform/device/Device.h"
#include "platform/image/PngDecoder.h"
#include "platform/ui/ViewKinds.h"
#include "twf/log/Log.h"
#include "twwebtools/EncodeUrl.h"

#include <cctype>

namespace twlive {
namespace {

constexpr PortalLanguage kLanguages[] = {
    {"EN", "Do you really want to go back to the game?", "Yes", "No",
     "No internet connection available. Please make sure your device is connected to the internet.", "OK"},
    {"FR", "Revenir au jeu ?", "Oui", "Non",
     "Aucune connexion Internet disponible. Veuillez vous assurer que votre appareil est connecté à Internet",
     "OK"},
    {"DE", "Wirklich zum Spiel zurückkehren?", "Ja", "Nein",
     "Keine Internetverbindung verfügbar. Versichere dich bitte, dass dein Gerät mit dem Internet verbunden "
     "ist.",
     "OK"},
    {"IT", "Vuoi davvero tornare al gioco?", "Sì", "No",
     "Connessione internet non disponibile. Assicurati che il tuo dispositivo sia connesso a internet.",
     "OK"},
    {"SP", "¿Seguro que quieres volver al juego?", "Sí", "No",
     "No hay ninguna conexión a internet disponible. Por favor, asegúrate de que tu dispositivo esté "
     "conectado a "
     "internet.",
     "Acep."},
    {"JP", "ゲームに戻りますか？", "はい", "いいえ",
     "インターネット接続を利用できません\nデバイスがインターネットに接続されているかご確認ください", "OK"},
    {"KR", "게임으로 돌아가시겠습니까?", "예", "아니요",
     "인터넷에 연결되어 있지 않습니다. 장치가 인터넷에 연결되어 있는지 확인하세요.", "OK"},
    {"CN", "你确定要返回游戏中吗？", "是", "否", "无网络连接。请确认您的设备已经连入网络。", "OK"},
    {"BR", "Deseja realmente voltar ao jogo?", "Sim", "Não",
     "Não há conexão disponível. Certifique-se de que seu aparelho está conectado à internet.", "OK"},
    {"RU", "Вернуться в игру?", "Да", "Нет",
     "Невозможно соединиться с сервером. Сеть не найдена. Пожалуйста, попробуйте позже.", "OK"},
};
constexpr int32_t kLanguageCount = int32_t(sizeof kLanguages / sizeof kLanguages[0]);
constexpr int32_t kJapanese = 5;
constexpr int32_t kChinese = 7;
constexpr size_t kOneLineCharacters = 25;
constexpr size_t kOneLineCharactersCjk = 12;
constexpr char kNoCountry[] = "XX";
constexpr float kPadLabelFontSize = 20;
constexpr size_t kMaxPictureBytes = 4 << 20;
constexpr size_t kMaxReplyBytes = 1 << 20;
constexpr char kSecureScheme[] = "https://";

void replaceAll(std::string& text, const std::string& placeholder, const std::string& value) {
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

size_t characterCount(const std::string& utf8) {
    size_t count = 0;
    for (unsigned char byte : utf8)
        if ((byte & 0xC0) != 0x80) ++count;
    return count;
}

} // namespace

const PortalLanguage& portalLanguage(int32_t index) {
    return kLanguages[index >= 0 && index < kLanguageCount ? index : 0];
}

std::string fillPortalLink(const std::string& linkTemplate, const LinkValues& values) {
    const platform::DeviceFacts& device = platform::deviceFacts();
    const std::string identifier = macaddress().value_or("");
    std::string link = linkTemplate;
    replaceAll(link, "GAME_VERSION", values.gameVersion);
    replaceAll(link, "FROM", values.gameCode);
    replaceAll(link, "LANG", portalLanguage(values.languageIndex).code);
    replaceAll(link, "COUNTRY", device.countryCode);
    replaceAll(link, "MAC_ADDRESS", identifier);
    replaceAll(link, "DEVICE_IPHONE", device.machine);
    replaceAll(link, "FIRMWARE_IPHONE", device.systemVersion);
    replaceAll(link, "UDIDPHONE", identifier);
    replaceAll(link, "TGI_GAME", values.tgi);
    replaceAll(link, "HEIGHT_PHONE", values.iPad ? "768" : "320");
    replaceAll(link, "WIDTH_PHONE", values.iPad ? "1024" : "480");
    replaceAll(link, "CTRY", device.countryCode.empty() ? kNoCountry : device.countryCode);
    replaceAll(link, "TROPHIES_LIST", values.trophies);
    return link;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::vector<std::pair<std::string, std::string>> replyLines(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> lines;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        const size_t first = line.find_first_not_of('\r');
        const size_t last = line.find_last_not_of('\r');
        line = first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
        const size_t separator = line.find(": ");
        if (separator == std::string::npos)
            lines.emplace_back(line, "");
        else
            lines.emplace_back(line.substr(0, separator), line.substr(separator + 2));
        start = end + 1;
    }
    return lines;
}

std::string formEncode(const std::string& text) {
    std::string encoded;
    twwt::EncodeUrl(text, encoded);
    return encoded;
}

std::string percentDecode(const std::string& text) {
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool escape = text[i] == '%' && i + 2 < text.size() &&
                            std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                            std::isxdigit(static_cast<unsigned char>(text[i + 2]));
        if (!escape) {
            decoded += text[i];
            continue;
        }
        decoded += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
    }
    return decoded;
}

bool isSecureAddress(const std::string& url) {
    return url.size() >= sizeof(kSecureScheme) - 1 &&
           equalsIgnoringCase(url.substr(0, sizeof(kSecureScheme) - 1), kSecureScheme);
}

platform::UrlRequest logInRequest(const std::string& url, const std::string& user,
                                  const std::string& password) {
    platform::UrlRequest request;
    request.url = url;
    if (user.empty() || password.empty()) return request;
    if (!isSecureAddress(url)) {
        twf::log(twf::kStandardOutput, twf::LogSeverity::Warning,
                 "The portal's address is not an HTTPS address: the stored log-in is not sent\n");
        return request;
    }
    request.method = "POST";
    request.body = "username=" + formEncode(user) + "&password=" + formEncode(password);
    return request;
}

int32_t bannerLines(const std::string& text, int32_t languageIndex) {
    const size_t count = characterCount(text);
    const bool cjk = languageIndex == kJapanese || languageIndex == kChinese;
    return count > kOneLineCharacters || (cjk && count > kOneLineCharactersCjk) ? 2 : 1;
}

void styleBannerLabel(platform::Label& label, bool iPad) {
    label.setFrame(iPad ? platform::Rect{76, 0, 377, 76} : platform::Rect{50, 0, 265, 50});
    if (iPad) label.setFontSize(kPadLabelFontSize);
    label.setBackgroundColour(platform::Colour{});
    label.setCentred(true);
    label.setTextColour(platform::Colour{1, 1, 1, 1});
}

PortalRequest::PortalRequest(const platform::UrlRequest& request,
                             std::function<void(const std::string&)> done, std::function<void()> failed)
    : done_(std::move(done)), failed_(std::move(failed)),
      connection_(std::make_unique<platform::UrlConnection>(
          request, static_cast<platform::UrlConnectionDelegate*>(this))) {}

PortalRequest::~PortalRequest() = default;

void PortalRequest::connectionDidReceiveData(platform::UrlConnection&, const std::string& bytes) {
    if (received_.size() + bytes.size() > kMaxReplyBytes) {
        connection_->cancel();
        failed_();
        return;
    }
    received_ += bytes;
    twf::log(twf::kStandardOutput, twf::LogSeverity::Info, "connectiondidReceiveData...\n");
}

void PortalRequest::connectionDidFinishLoading(platform::UrlConnection&) {
    const std::string text = std::move(received_);
    // Its size only: the reply may name the account.
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "data = %zu bytes\n", text.size());
    done_(text); // may end this request
}

void PortalRequest::connectionDidFailWithError(platform::UrlConnection&, const std::string&) {
    failed_(); // may end this request
}

// One picture on its way into an image view.
class ImageLoads::Download : public platform::UrlConnectionDelegate {
public:
    Download(const std::string& url, platform::ImageView* view) : view_(view) {
        platform::UrlRequest request;
        request.url = url;
        connection_ = std::make_unique<platform::UrlConnection>(request, this);
    }

    void connectionDidReceiveData(platform::UrlConnection& connection, const std::string& bytes) override {
        if (bytes_.size() + bytes.size() > kMaxPictureBytes) {
            connection.cancel();
            return;
        }
        bytes_ += bytes;
    }
    void connectionDidFinishLoading(platform::UrlConnection& connection) override {
        std::string error;
        platform::Image image = platform::decodePng(bytes_, error);
        if (image.empty())
            twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "The picture %s is not shown: %s\n",
                      connection.request().url.c_str(), error.c_str());
        else
            view_->setImage(std::move(image));
    }
    void connectionDidFailWithError(platform::UrlConnection& connection, const std::string& error) override {
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "The picture %s could not be had: %s\n",
                  connection.request().url.c_str(), error.c_str());
    }

private:
    platform::ImageView* view_;
    std::string bytes_;
    std::unique_ptr<platform::UrlConnection> connection_;
};

ImageLoads::ImageLoads() = default;
ImageLoads::~ImageLoads() = default;

void ImageLoads::load(const std::string& url, platform::ImageView* view) {
    downloads_.push_back(std::make_unique<Download>(url, view));
}

std::unique_ptr<platform::ImageView> ImageLoads::icon(const std::string& url, bool iPad) {
    auto view = std::make_unique<platform::ImageView>();
    view->setFrame(iPad ? platform::Rect{3, 3, 70, 70} : platform::Rect{3, 3, 44, 44});
    load(url, view.get());
    return view;
}

} // namespace twlive
