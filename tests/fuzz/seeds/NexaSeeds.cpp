// Seeds of the platform client's readers: stored identity texts and service answers, with cut texts
// and deep nesting as regressions.
#include "SeedFolders.h"

#include "support/NestedText.h"

namespace fuzzseeds {
namespace {

constexpr char kIdentity[] = "nexa_twuid";
constexpr char kAnswers[] = "nexa_answers";
constexpr char kServiceAnswers[] = "nexa_service_answers";

} // namespace

void writeNexaSeeds(const SeedFolders& folders) {
    // Four groups of eight hex digits make 16 bytes. With three blanks and the two brackets the
    // text is 37 characters long.
    const std::string identity = "<0a1b2c3d 4e5f6071 8293a4b5 c6d7e8f9>";
    folders.seed(kIdentity, "sixteen-bytes", identity);
    // Nine groups of four bytes each make the 36.
    folders.seed(kIdentity, "thirty-six-bytes",
                 "<00112233 44556677 8899aabb ccddeeff 00112233 44556677 "
                 "8899aabb ccddeeff 01020304>");
    // The cuts leave the bracket alone, then "<0a1" with half a byte at its end, then one whole
    // group without the blank after it, and last everything but the closing bracket.
    for (size_t cut : {size_t(1), size_t(4), size_t(9), identity.size() - 1})
        folders.regression(kIdentity, "cut-at-" + std::to_string(cut), identity.substr(0, cut));
    const std::string configuration = "{\"vessary\":\"http://127.0.0.1:4000\",\"status\":\"optional\"}";
    const std::string records = "[{\"id\":1,\"name\":\"a\"},{\"id\":2,\"name\":\"b\"}]";
    folders.seed(kAnswers, "configuration", configuration);
    folders.seed(kAnswers, "records", records);
    folders.seed(kAnswers, "object", "{\"a\":{\"x\":1},\"b\":[2]}");
    folders.regression(kAnswers, "cut-configuration", configuration.substr(0, configuration.size() / 2));
    // Seventeen characters end just after the quote that opens the first name's value, so the text
    // has begun but holds nothing. Changing records moves this point.
    folders.regression(kAnswers, "cut-inside-a-text", records.substr(0, 17));
    folders.regression(kAnswers, "locator-with-a-path", "{\"vessary\":\"http://evil.example/x?\"}");
    folders.regression(kAnswers, "ten-thousand-deep", testsupport::nestedText(10000, "[", "]"));
    folders.regression(kAnswers, "ten-thousand-deep-objects", testsupport::nestedText(10000, "{\"a\":", "}"));

    const std::string connection = "{\"credential\":\"facebook:42\",\"name\":\"a\"}";
    const std::string board = "{\"entries\":[{\"rank\":1,\"score\":50}],\"me\":{\"rank\":4}}";
    // The same records array also seeds the answers target. File names recur between the two
    // targets as well, so they need to differ just within one target.
    folders.seed(kServiceAnswers, "messages", records);
    folders.seed(kServiceAnswers, "lone-connection", connection);
    folders.seed(kServiceAnswers, "leaderboard", board);
    folders.regression(kServiceAnswers, "empty", "");
    folders.regression(kServiceAnswers, "not-json", "<html>busy</html>");
    // Dropping one character removes the outer closing brace and leaves every member whole.
    folders.regression(kServiceAnswers, "cut-connection", connection.substr(0, connection.size() - 1));
    // Fifteen characters end after the r of "rank", so this cut falls inside a key, where the
    // answers target's cut falls in a value.
    folders.regression(kServiceAnswers, "cut-inside-a-text", board.substr(0, 15));
    // The array after the blank is complete, so the blank is the one difference from the messages
    // seed.
    folders.regression(kServiceAnswers, "leading-blank", " " + records);
    folders.regression(kServiceAnswers, "ten-thousand-deep", testsupport::nestedText(10000, "[", "]"));
    folders.regression(kServiceAnswers, "ten-thousand-deep-objects",
                       testsupport::nestedText(10000, "{\"a\":", "}"));
}

} // namespace fuzzseeds
