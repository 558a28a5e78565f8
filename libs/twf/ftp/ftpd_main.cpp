/*
 * Runs an FTP server from two command-line switches and an optional port setting, returning 1 when
 * listening fails and 0 once serving ends.
 */
#include "twf/ftp/FtpServer.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr uint16_t kDefaultPort = 2121;

uint16_t configuredPort() {
    const char* setting = std::getenv("FABLEMOOR_FTP_PORT");
    if (!setting || !*setting) return kDefaultPort;
    char* end = nullptr;
    const long port = std::strtol(setting, &end, 10);
    // "80x" gives 2121 because parsing stops at the x, and "70000" does too because it exceeds
    // 65535, while "0" is accepted.
    return *end == '\0' && port >= 0 && port <= 65535 ? static_cast<uint16_t>(port) : kDefaultPort;
}

} // namespace

int ftpd_main(int argc, char** argv, const char* root, const std::atomic<bool>* keepRunning) {
    twf::FtpOptions options;
    for (int i = 1; i < argc && argv[i]; ++i) {
        if (std::strcmp(argv[i], "--allowdotfiles") == 0) options.allowDotFiles = true;
        if (std::strcmp(argv[i], "--customerproof") == 0) options.customerProof = true;
    }
    twf::FtpServer server(root ? root : "", options);
    if (!server.listen(configuredPort())) return 1;
    server.serve(keepRunning);
    return 0;
}
