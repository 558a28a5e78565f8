// Seeds of the portal player client's readers: "oconf.bar", replies in chunks, reply bodies.
#include "SeedFolders.h"

#include <string>

namespace fuzzseeds {

void writePortalSeeds(const SeedFolders& folders) {
    folders.seed("portal_player", "config.txt",
                 "TGI: 1234\r\nXPlayerURL: http://h:81/x.php\r\nXPPHPVerNo: 1.2\r\n\r\n");
    folders.seed("portal_player", "cr-only.txt", "TGI: 1\rXPPHPVerNo: 2\r");
    folders.seed("portal_player", "split-reply.txt",
                 "HTTP/1.1 200 OK\r\nContent-Le\x01ngth: 12\r\n\r\nf|86|\x01r|s|7,9|");
    folders.seed("portal_player", "download.txt", "f|65|r|s|n|name|data|");
    folders.seed("portal_player", "error.txt", "g|3|r|e|64");
    folders.regression("portal_player", "long-line.txt", "XPlayerURL: http://" + std::string(10 * 1024, 'h'));
    folders.regression("portal_player", "huge-length.txt",
                       "HTTP/1.1 200 OK\r\nContent-Length: 99999999\r\n\r\n");
    folders.regression("portal_player", "no-r.txt", "f|65|\x01");
}

} // namespace fuzzseeds
