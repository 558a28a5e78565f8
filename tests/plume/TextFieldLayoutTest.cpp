// Text fields laid out with device glyphs that no provider draws: every character is a missing box of
// 512 units of a 1024-unit em, so a 20-pixel run advances 10 pixels a character.
#include "plume/player/Player.h"
#include "plume/text/EditTextCharacter.h"
#include "plume/text/EditTextCharacterDef.h"
#include "support/PlumeRecordingHost.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using plume::EditTextCharacter;
using plume::EditTextCharacterDef;
using plume::String;
using plume::TextGlyphRecord;

constexpr float kSize = 20;
constexpr float kAdvance = 10; // 512 / 1024 of 20 px
// Both inner borders of a field together: 100 px of width leave 96 px for text.
constexpr float kGutters = 4;

class TextFieldLayoutTest : public ::testing::Test {
protected:
    // The count of logged missing glyphs is shared by the whole process, so it is reset for each
    // test; otherwise the result of a test would depend on those run before it.
    TextFieldLayoutTest() { EditTextCharacter::resetMissingGlyphLog(); }

    // The returned pointer is borrowed from field_. A second call replaces field_, so a pointer
    // from an earlier call must not be used after it.
    EditTextCharacter* field(float width, bool multiline = true, int alignment = 0, float rightMargin = 0) {
        plume::smart_ptr<EditTextCharacterDef> def(new EditTextCharacterDef(player.get(), width, 100));
        def->textHeight = kSize;
        def->multiline = multiline;
        def->alignment = alignment;
        def->rightMargin = rightMargin;
        field_ = player->createEditTextCharacter(def.get(), nullptr, 0);
        return field_.get();
    }
    static std::string codes(const TextGlyphRecord& record) {
        std::string out;
        // Narrowing the code to a char is enough because the texts here are plain ASCII.
        for (const plume::Glyph& glyph : record.glyphs)
            out += char(glyph.code);
        return out;
    }
    // The records that hold glyphs, as text.
    std::vector<std::string> lines() const {
        // Records without glyphs are skipped, so a blank line does not show up here; a test that
        // cares about one looks at records().size().
        std::vector<std::string> out;
        for (const TextGlyphRecord& record : field_->records())
            if (!record.glyphs.empty()) out.push_back(codes(record));
        return out;
    }
    int missingLines() const {
        int count = 0;
        for (const auto& line : host.lines)
            count += line.text.find("missing glyph") != std::string::npos;
        return count;
    }

    testsupport::PlumeRecordingHost host;
    plume::smart_ptr<plume::Player> player{new plume::Player};
    plume::smart_ptr<EditTextCharacter> field_;
};

TEST_F(TextFieldLayoutTest, AReturnAndFeedPairIsOneNewlineAndAFeedThenAReturnAreTwo) {
    EditTextCharacter* f = field(200);
    f->setText(String("a\r\nb"), false);
    ASSERT_EQ(lines(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(f->records().back().yOffset - f->records().front().yOffset, kSize);
    // The reversed pair leaves a blank line: three records with baselines 20, 40 and 60, so the
    // outer two are 40 px apart where the single newline gave 20.
    f->setText(String("a\n\rb"), false);
    ASSERT_EQ(lines(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(f->records().size(), 3u);
    EXPECT_EQ(f->records().back().yOffset - f->records().front().yOffset, 2 * kSize);
}

TEST_F(TextFieldLayoutTest, ALongWordBreaksBeforeTheGlyphThatCrossesTheLimit) {
    // 100 px wide: a glyph fits while its end stays below 96.
    field(100)->setText(String("aaaaaaaaaaaa"), false);
    // Nine glyphs end at 90 px and the tenth would end at 100, past the limit of 96, so it starts
    // the second line with the two after it.
    EXPECT_EQ(lines(), (std::vector<std::string>{"aaaaaaaaa", "aaa"}));
    EXPECT_EQ(field_->records().back().xOffset, 0);
}

TEST_F(TextFieldLayoutTest, TheSpaceAtABreakIsDropped) {
    field(100)->setText(String("aaaa bbbbbb"), false);
    // The fifth b is the tenth character and would end at 100 px. The break goes back to the
    // space, which then belongs to neither line.
    EXPECT_EQ(lines(), (std::vector<std::string>{"aaaa", "bbbbbb"}));
}

TEST_F(TextFieldLayoutTest, RightAlignmentShiftsByTheRoomLeftAndJustifyByNothing) {
    const float width = 100, margin = 10;
    field(width, true, EditTextCharacterDef::ALIGN_RIGHT, margin)->setText(String("aa"), false);
    // 100 - 10 - 20 - 4 = 66: the text ends at the right margin, less the borders.
    EXPECT_EQ(field_->records().front().xOffset, width - margin - 2 * kAdvance - kGutters);
    field(width, true, EditTextCharacterDef::ALIGN_CENTER)->setText(String("aa"), false);
    // (100 - 20 - 4) / 2 = 38, half of the room that is left.
    EXPECT_EQ(field_->records().front().xOffset, (width - 2 * kAdvance - kGutters) / 2);
    field(width, true, EditTextCharacterDef::ALIGN_JUSTIFY)->setText(String("aa"), false);
    EXPECT_EQ(field_->records().front().xOffset, 0);
}

TEST_F(TextFieldLayoutTest, ASingleLineFieldOfTwoRecordsIsCentredOnItsLines) {
    // A return starts a new record even though the field is not multiline. Both records move by
    // the same amount, so baselines 20 and 40 become 10 and 30 and stay one line apart.
    field(200, false)->setText(String("a\rb"), false);
    ASSERT_EQ(field_->records().size(), 2u);
    // Baselines 20 and 40 before: moved by (20 - 20 / 2) - 40 / 2 = -10.
    EXPECT_EQ(field_->records()[0].yOffset, kSize - 10);
    EXPECT_EQ(field_->records()[1].yOffset, 2 * kSize - 10);
}

TEST_F(TextFieldLayoutTest, TheEleventhMissingGlyphOfTheProcessLogsNothing) {
    // These ten characters use up the whole allowance of the log. The eleventh comes in a second
    // field, which shows that the limit is not counted per field.
    field(1000)->setText(String("abcdefghij"), false);
    EXPECT_EQ(missingLines(), 10);
    field(1000)->setText(String("k"), false);
    EXPECT_EQ(missingLines(), 10);
    EXPECT_EQ(lines(), std::vector<std::string>{"k"}); // still laid out, as a box
    // An index of -1 marks a glyph without a shape. It keeps its code and advance, so the layout
    // of the text does not depend on whether the glyph can be drawn.
    EXPECT_EQ(field_->records().front().glyphs.front().glyphIndex, -1);
}

TEST_F(TextFieldLayoutTest, LetterSpacingIsAddedBeforeScaling) {
    EditTextCharacter* f = field(1000);
    // The spacing is in font units, like the glyph's own advance: (512 + 512) / 1024 * 20 = 20 px.
    // Added after scaling it would give 10 + 512.
    f->letterSpacing = 512;
    f->setText(String("ab"), false);
    EXPECT_EQ(f->records().front().glyphs.front().advance, 2 * kAdvance);
}

// One HTML text and what its layout must give. Tags can split a text into several records, so the
// style is checked on the last one that holds glyphs.
struct HtmlCase {
    const char* html;
    const char* glyphs; // every glyph laid out, in order
    int size;           // of the last record with glyphs
    uint32_t rgb;       // of that record
    bool bold;
};

// The parameter comes in through WithParamInterface because the base fixture is already a Test;
// TestWithParam would add a second Test base.
class HtmlLayoutTest : public TextFieldLayoutTest, public ::testing::WithParamInterface<HtmlCase> {};

TEST_P(HtmlLayoutTest, TagsSetTheRunsAndTextBetweenThemIsLaidOut) {
    const HtmlCase& c = GetParam();
    EditTextCharacter* f = field(1000);
    // Relative sizes count from this height. It is set before setText(), which does the layout.
    f->textHeight = 12;
    f->setText(String(c.html), true);
    std::string all;
    // Points into the field's own records, so it holds until the text is laid out again.
    const TextGlyphRecord* last = nullptr;
    for (const TextGlyphRecord& record : f->records()) {
        all += codes(record);
        if (!record.glyphs.empty()) last = &record;
    }
    EXPECT_EQ(all, c.glyphs);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->textHeight, c.size);
    // Packs the three channels as 0xRRGGBB to compare them with the table in one step.
    EXPECT_EQ(uint32_t(last->color.r) << 16 | uint32_t(last->color.g) << 8 | last->color.b, c.rgb);
    EXPECT_EQ(last->font->isBold(), c.bold);
}

// Sizes start from 12: +2 gives 14, 150% gives 18 and 0 keeps 12, while -20 and +70000 are held to
// the range 1 to 65535. A colour after # is read as a plain hexadecimal number, so #F00 is
// 0x000F00 and not red; without # it is decimal. Entities become text and do not open tags,
// surplus closing tags change nothing, and a tag that is not closed swallows the rest of the text.
INSTANTIATE_TEST_SUITE_P(
    Tags, HtmlLayoutTest,
    ::testing::Values(HtmlCase{"<font size=\"+2\">x</font>", "x", 14, 0, false},
                      HtmlCase{"<font size=\"150%\">x</font>", "x", 18, 0, false},
                      HtmlCase{"<font size=\"0\">x</font>", "x", 12, 0, false},
                      HtmlCase{"<font size=\"-20\">x</font>", "x", 1, 0, false},
                      HtmlCase{"<font size=\"+70000\">x</font>", "x", 65535, 0, false},
                      HtmlCase{"<font color=\"#F00\">x</font>", "x", 12, 0x000F00, false},
                      HtmlCase{"<font color='255'>x</font>", "x", 12, 0x0000FF, false},
                      HtmlCase{"&lt;b&gt;x", "<b>x", 12, 0, false}, HtmlCase{"<b>x</b>y", "xy", 12, 0, false},
                      HtmlCase{"<b>x", "x", 12, 0, true}, HtmlCase{"</b></b>x", "x", 12, 0, false},
                      HtmlCase{"ab<cd", "ab", 12, 0, false}, HtmlCase{"<BR>x", "x", 12, 0, false}));

TEST_F(TextFieldLayoutTest, TwoParagraphsMakeOneNewlineAndABreakTagAnother) {
    EditTextCharacter* f = field(1000);
    // The end of the second paragraph and the break tag together move down by one line, so c is at
    // 60 and not at 80.
    f->setText(String("<p>a</p><p>b</p><br/>c"), true);
    std::vector<float> baselines;
    for (const TextGlyphRecord& record : f->records())
        if (!record.glyphs.empty()) baselines.push_back(record.yOffset);
    EXPECT_EQ(baselines, (std::vector<float>{kSize, 2 * kSize, 3 * kSize}));
}

TEST_F(TextFieldLayoutTest, ATagOfSixHundredCharactersIsCutAndLaysOutTheRest) {
    EditTextCharacter* f = field(1000);
    // The tag is longer than what is kept of it, yet its tail must not appear as text: reading
    // resumes after the closing bracket.
    f->setText(String(("<font face=\"" + std::string(600, 'x') + "\">a</font>").c_str()), true);
    EXPECT_EQ(lines(), std::vector<std::string>{"a"});
    // Without a closing bracket the tag runs to the end of the text, and nothing is left to lay
    // out.
    f->setText(String(("<" + std::string(600, 'x')).c_str()), true);
    EXPECT_TRUE(lines().empty());
}

} // namespace
