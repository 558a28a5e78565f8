// Seeds of the portal player client's readers ("oconf.bar", replies in chunks, reply bodies) and of
// the native portal's files and trophy lists.
#include "SeedFolders.h"

#include <initializer_list>
#include <string>

namespace fuzzseeds {
namespace {

// The length is given because the text ends in a NUL that belongs to the header: 30 characters and
// the NUL make 31 bytes, and a plain literal would lose it.
const std::string kProfileHead("_TWLive_Profile_Head_V_0.0.0.1\0", 31);

// trophy.sav: header, the account's four bytes (little-endian) and 1005 flags, the given ones set.
std::string trophies(const std::string& account, std::initializer_list<size_t> flags) {
    std::string bytes = "_Trophy_Header_" + account;
    // The header is 15 bytes and the account 4, so the flags start at byte 19 and 19 + 1005 =
    // 1024. An account of another length would shift them.
    bytes.resize(1024, '\0');
    for (size_t flag : flags)
        bytes[19 + flag] = 1;
    return bytes;
}

void writePortalFileSeeds(const SeedFolders& folders) {
    // The head and "\1ann" fill 35 bytes; zeros pad the file to 64.
    std::string profile = kProfileHead + "\1ann";
    profile.resize(64, '\0');
    folders.seed("portal_files", "profile.sav", profile);
    // 0 and 1004 are the first and last flags; the last lands on byte 19 + 1004 = 1023, the end of
    // the file.
    folders.seed("portal_files", "trophy.sav", trophies(std::string("\x2a\0\0\0", 4), {0, 1004}));
    folders.seed("portal_files", "trophy-list.txt", "7^a^b^1^c|9^d^e^2^f|");
    folders.regression("portal_files", "cut-profile.sav", kProfileHead);
    // 17 bytes keep the 15 of the header and two of the account's four.
    folders.regression("portal_files", "cut-trophy.sav",
                       trophies(std::string("\xff\xff\xff\xff", 4), {3}).substr(0, 17));
    // 15 + 1009 = 1024 bytes, so the size is right and just the header text is wrong.
    folders.regression("portal_files", "bad-header.sav", "_Trophy_Hxader_" + std::string(1009, '\1'));
    std::string longList;
    // Each entry is 510 bytes, so the loop stops after 201 of them, at 102510 bytes, with the last
    // entry whole.
    while (longList.size() < 100 * 1024)
        longList += "12345^" + std::string(200, 'x') + "^^^" + std::string(300, 'y') + "|";
    folders.regression("portal_files", "long-list.txt", longList);
}

} // namespace

void writePortalSeeds(const SeedFolders& folders) {
    folders.seed("portal_player", "config.txt",
                 "TGI: 1234\r\nXPlayerURL: http://h:81/x.php\r\nXPPHPVerNo: 1.2\r\n\r\n");
    folders.seed("portal_player", "cr-only.txt", "TGI: 1\rXPPHPVerNo: 2\r");
    // The \x01 bytes mark where the reply is split: once inside a header's name and once between
    // two fields of the body.
    folders.seed("portal_player", "split-reply.txt",
                 "HTTP/1.1 200 OK\r\nContent-Le\x01ngth: 12\r\n\r\nf|86|\x01r|s|7,9|");
    folders.seed("portal_player", "download.txt", "f|65|r|s|n|name|data|");
    folders.seed("portal_player", "error.txt", "g|3|r|e|64");
    folders.regression("portal_player", "long-line.txt", "XPlayerURL: http://" + std::string(10 * 1024, 'h'));
    folders.regression("portal_player", "huge-length.txt",
                       "HTTP/1.1 200 OK\r\nContent-Length: 99999999\r\n\r\n");
    folders.regression("portal_player", "no-r.txt", "f|65|\x01");
    writePortalFileSeeds(folders);
}

} // namespace fuzzseeds
