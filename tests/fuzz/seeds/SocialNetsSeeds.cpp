// Seeds of the social networks' readers: graph and friend-id answers, avatar Base64 and "oconf.bar",
// with cut answers, deep nesting, odd Base64 and an over-long line as regressions.
#include "SeedFolders.h"

#include "support/NestedText.h"

namespace fuzzseeds {
namespace {

constexpr char kTarget[] = "social_nets";

} // namespace

// The answers are held in variables so that the whole texts become seeds and their prefixes become
// regressions. They cover an object keyed by id, a "data" array and a bare list of ids.
void writeSocialNetsSeeds(const SeedFolders& folders) {
    const std::string userData =
        "{\"1\":{\"id\":\"1\",\"name\":\"Ann\",\"picture\":\"https://127.0.0.1/a.png\","
        "\"updated_time\":\"t\"},\"2\":{\"id\":\"2\",\"name\":\"Bo\",\"picture\":\"b.gif\","
        "\"updated_time\":\"t\"}}";
    const std::string friends =
        "{\"data\":[{\"id\":\"a\",\"name\":\"A\",\"updated_time\":\"t\"},{\"id\":\"b\","
        "\"name\":\"B\",\"updated_time\":\"t\"}]}";
    const std::string ids = "{\"ids\":[1,2,\"3\"]}";
    folders.seed(kTarget, "user-data", userData);
    folders.seed(kTarget, "friends", friends);
    // The first uid needs more than 32 bits and the second is negative.
    folders.seed(kTarget, "friends-in-game", "[{\"uid\":100000000000001},{\"uid\":-3}]");
    folders.seed(kTarget, "me", "{\"id\":\"7\",\"name\":\"Me\",\"picture\":\"https://127.0.0.1/me.png\"}");
    folders.seed(kTarget, "friend-ids", ids);
    folders.seed(kTarget, "avatar-base64", "AQIDBAUGBwgJ");
    folders.seed(kTarget, "oconf.bar", "TGI: 7\r\nGameVer: 2.1.3\r\n");
    folders.regression(kTarget, "cut-user-data", userData.substr(0, userData.size() / 2));
    // Twenty characters end just after the quote that opens the second key, so a text begins and
    // never ends.
    folders.regression(kTarget, "cut-inside-a-text", friends.substr(0, 20));
    // What is left is {"ids":[1 with neither a comma nor a closing bracket after the number.
    folders.regression(kTarget, "cut-ids", ids.substr(0, 9));
    folders.regression(kTarget, "ten-thousand-deep", testsupport::nestedText(10000, "[", "]"));
    // The innermost object has a key and no value, so the text is also malformed at its deepest
    // point.
    folders.regression(kTarget, "ten-thousand-deep-objects",
                       testsupport::nestedText(10000, "{\"data\":", "}"));
    // Base64 goes in groups of four characters; the fifth stands alone with six bits, too few for
    // a byte.
    folders.regression(kTarget, "odd-base64", "AQIDB");
    folders.regression(kTarget, "base64-with-gaps", "AQ ID=\n=x");
    folders.regression(kTarget, "long-oconf-line", "GameVer: " + std::string(1000, '9') + "\r\n");
    // 70000 characters are more than a 16-bit length can hold, which ends at 65535.
    folders.regression(kTarget, "long-name", std::string(70000, 'n'));
}

} // namespace fuzzseeds
