#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace twlive {

// The player-services server that "oconf.bar" names.
struct PlayerConfig {
    static constexpr int32_t kDefaultPort = 80;

    int32_t gameId = 0;          // "TGI"
    std::string url;             // "XPlayerURL" as written
    std::string host;            // between "//" and the next "/", a port included ("127.0.0.1:8080")
    std::string path;            // the rest, from that "/"
    std::string version;         // "XPPHPVerNo"
    std::string hostName;        // the host without its port
    int32_t port = kDefaultPort; // the URL's port, else 80
};

// Reads the text of "oconf.bar": "key: value" lines up to the first empty one. None, with the reason,
// for a key over 31 or a value over 255 characters, a version over 26, or a server URL without a
// host or with a port that is not 1 to 65535.
std::optional<PlayerConfig> readPlayerConfig(const std::string& text, std::string& error);

} // namespace twlive
