// Seeds of the player client's readers: server answers, reply bodies and RSS feeds.
#include "SeedFolders.h"

#include "support/NestedText.h"

namespace fuzzseeds {

// Each call hands a target, a file name and the complete input to the folders. The player_http
// inputs are raw answers or chunked bodies, the player_reply inputs are fields ended by '|', and
// the player_rss inputs are XML. Seeds are well formed, so mutation starts from text that gets
// deep into a reader, while regressions keep one damage each.
void writePlayerSeeds(const SeedFolders& folders) {
    folders.seed("player_http", "length.txt", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello");
    folders.seed("player_http", "chunked.txt", "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n");
    folders.seed(
        "player_http", "tunnel.txt",
        "HTTP/1.1 407 Proxy\r\nProxy-Authenticate: NTLM TlRMTVNTUAACAAAA\r\nConnection: close\r\n\r\n");
    // The second chunk announces 0x7FFFFFFF = 2147483647 bytes and only "ab" follows, so a size
    // taken from the text has to be checked against what is left.
    folders.regression("player_http", "chunk-past-the-data.txt", "5\r\nhello\r\n7FFFFFFF\r\nab");
    // 99999999999 does not fit in 32 bits, and the answer ends with its headers, so no body backs
    // the claim.
    folders.regression("player_http", "huge-length.txt",
                       "HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\n");
    folders.regression("player_http", "status-without-reason.txt", "HTTP/1.1 200\r\nA: b\r\n\r\n");

    folders.seed("player_reply", "login.txt", "f|15|r|s|u|123|t|7|un|456|n|bob|tke|5|");
    folders.seed("player_reply", "config.txt", "f|1|r|s|XplayerURL|https://h/x|type|1|XPPHPVerNo|2|");
    folders.seed("player_reply", "list.txt", "f|95|r|s|1^2^a|3^4^b|");
    folders.seed("player_reply", "push.txt", "f|83|r|s|h|1|n|2|a|b|c|");
    folders.seed("player_reply", "rankings.txt", "f|111|r|s|y|5|x|900|1|ann|950|2|bob|940|");
    // Records are separated by '|' and their fields by '^'; the second one, "8^bob", has two
    // fields, so a record shorter than its neighbour is covered too.
    folders.seed("player_reply", "friends.txt",
                 "f|61|r|s|x|2|y|9^ann^NO^1.5,2,3^4^1^g^7^en^n^1700^11|8^bob|");
    folders.seed("player_reply", "user-info.txt", "f|81|r|s|n|ann|a|1|b|2|c|3|d|1|");
    folders.seed("player_reply", "messages.txt", "f|75|r|s|x|1|y|4^5^a^b^c^d^1|");
    folders.seed("player_reply", "feed.txt",
                 "f|88|r|s|<rss><channel><item><id>1</id></item></channel></rss>");
    // The count says 2147483647 while a single record follows.
    folders.regression("player_reply", "huge-counts.txt", "f|61|r|s|x|2147483647|y|a|");
    folders.regression("player_reply", "huge-message-count.txt", "f|75|r|s|x|2147483647|y|");
    folders.regression("player_reply", "no-separator.txt", "f");
    // The first number has twenty digits and passes even 64 bits; the second passes 32 bits on the
    // negative side.
    folders.regression("player_reply", "huge-number.txt", "g|99999999999999999999|r|e|-99999999999999|");
    folders.regression("player_reply", "huge-token-lifetime.txt", "f|15|r|s|u|1|t|7|tke|-269016406|");

    folders.seed("player_rss", "feed.xml",
                 "<rss><channel><title>t</title><item><id>1</id><title>a</title></item></channel></rss>");
    folders.regression("player_rss", "deep.xml",
                       "<rss>" + testsupport::nestedText(50000, "<channel>", "</channel>") + "</rss>");
}

} // namespace fuzzseeds
