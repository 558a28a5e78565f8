/*
 * Checks the text helpers behind the game's HTML fields: style codes turned into font runs, markup
 * escaped, and placeholders replaced. The fixture fills the constants for styles 1 and 2, from
 * which the formatter builds its tags; the escaping and replacing tests need no game and run
 * without it. Most tests walk a table of inputs and expected results.
 */
#include "support/game/GameFixture.h"

#include "core/constants/ConstantsTable.h"
#include "core/strings/ReplaceAll.h"
#include "engine/ui/TextFormatting.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using gametest::GameFixture;

// These must match the values SetUp stores for styles 1 and 2.
const std::string kStyle1 = "<font size=\"21\" color=\"#112233\">";
const std::string kStyle2 = "<font size=\"9\" color=\"#ABCDEF\">";
const std::string kClose = "</font>";

class TextFormattingTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        set(ConstantId::StyleSize1, "21");
        set(ConstantId::StyleColour1, "#112233");
        set(ConstantId::StyleSize2, "9");
        set(ConstantId::StyleColour2, "#ABCDEF");
    }
    static void set(ConstantId id, const std::string& value) {
        ConstantsTable::GetInstance().GetMutable(id)->SetString(value);
    }
    // Takes a copy because FormatHtmlFontTags edits its argument in place; the case's own text
    // stays intact for the failure message.
    static std::string formatted(std::string text) {
        FormatHtmlFontTags(text);
        return text;
    }
};

TEST_F(TextFormattingTest, StyleCodesBecomeFontRuns) {
    struct Case {
        std::string text;
        std::string html;
    };
    // A new code closes the run that is open, code 0 closes without opening, and the end of the
    // text closes what is left. A backslash before anything but a digit stays as it is: of two
    // backslashes and a 1, the first is kept and the second forms the code.
    const Case cases[] = {
        {"A\\1B\\0C", "A" + kStyle1 + "B" + kClose + "C"},
        {"\\1\\2x", kStyle1 + kClose + kStyle2 + "x" + kClose},
        {"a\\0b", "ab"},
        {"line\\nbreak", "line\\nbreak"},
        {"end\\1", "end" + kStyle1 + kClose},
        {"trailing\\", "trailing\\"},
        {"\\\\1", "\\" + kStyle1 + kClose},
        {"\\2two\\0\\1one", kStyle2 + "two" + kClose + kStyle1 + "one" + kClose},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.html, formatted(c.text)) << c.text;
}

TEST_F(TextFormattingTest, EachStyleReadsItsOwnSizeAndColour) {
    set(ConstantId::StyleColour9, "#090909");
    set(ConstantId::StyleSize9, "99");
    EXPECT_EQ("<font size=\"99\" color=\"#090909\">n</font>", formatted("\\9n"));
    set(ConstantId::StyleColour5, "");
    set(ConstantId::StyleSize5, "");
    // Empty constants still give a whole tag, with both attributes empty.
    EXPECT_EQ("<font size=\"\" color=\"\">n</font>", formatted("\\5n"));
}

TEST_F(TextFormattingTest, ABackslashInAStylesConstantsIsNoCode) {
    set(ConstantId::StyleColour1, "\\1");
    // The inserted tag is not scanned again; otherwise the code inside the colour would expand
    // once more.
    EXPECT_EQ("<font size=\"21\" color=\"\\1\">x</font>", formatted("\\1x"));
}

TEST(EscapeHtmlTextTest, MarkupCharactersBecomeEntities) {
    // Quotes stay as they are, and the ampersand of an entity already in the text is escaped like
    // any other.
    const std::pair<const char*, const char*> cases[] = {
        {"<img src='x'>", "&lt;img src='x'&gt;"},
        {"Fish & Chips", "Fish &amp; Chips"},
        {"&lt;", "&amp;lt;"},
        {"plain pack", "plain pack"},
        {"", ""},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(escaped, EscapeHtmlText(text)) << text;
}

TEST(ReplaceAllTest, ReplacesEachOccurrenceOnce) {
    struct Case {
        const char* text;
        const char* needle;
        const char* replacement;
        const char* result;
    };
    // The search goes on behind each replacement, so a replacement holding the needle is not
    // expanded again, and "aaa" with "aa" to "b" gives "ba". An empty needle leaves the text
    // alone.
    const Case cases[] = {
        {"Hi #PLAYERNAME#, #PLAYERNAME#!", "#PLAYERNAME#", "Ann", "Hi Ann, Ann!"},
        {"#Monster# grows", "#Monster#", "big #Monster#", "big #Monster# grows"},
        {"no placeholder", "#x#", "5", "no placeholder"},
        {"keep", "", "x", "keep"},
        {"aaa", "aa", "b", "ba"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, ReplaceAll(c.text, c.needle, c.replacement)) << c.text;
    const std::string original = "#nb# left";
    ReplaceAll(original, "#nb#", "3");
    // The result is returned; the argument keeps its placeholder.
    EXPECT_EQ("#nb# left", original);
}

} // namespace
