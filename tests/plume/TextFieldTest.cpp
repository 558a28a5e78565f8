// Text fields from DefineEditText: reading, the bound variable, formats, keys and the drawing passes.
#include "MovieFixture.h"

#include "plume/display/SpriteInstance.h"
#include "plume/movie/SpriteDefinition.h"
#include "plume/render/Effect.h"
#include "plume/text/EditTextCharacter.h"
#include "plume/text/EditTextCharacterDef.h"
#include "support/PlumeRecordingRenderer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using plume::ASValue;
using plume::EditTextCharacter;
using plume::EditTextCharacterDef;
using plume::String;

// The ids given to the two edittext lines of kMovie.
constexpr int kBoundField = 2;
constexpr int kPlainField = 3;
constexpr int kFocusEvent = 20;

// Font 1 "Face" with square A and B, exported; field 2 bound to "score", field 3 multiline with text.
const char kMovie[] = R"(font 48 1 Face AB 512
export 1 Face
edittext 2 1 20 0 0 200 40 112233FF - score
edittext 3 1 20 0 0 200 40 FFFFFFFF m - <p><b>hi</b></p>
showframe
)";

// Loads kMovie and makes an empty clip that serves as the parent of the fields, and so as the
// place where the variable score lives. Fields made from one id share its definition, which tests
// change through def().
class TextFieldTest : public plumetest::MovieTest {
protected:
    TextFieldTest() {
        movie = loadText(kMovie);
        plume::smart_ptr<plume::SpriteDefinition> empty(new plume::SpriteDefinition(player.get(), nullptr));
        clip = new plume::SpriteInstance(player.get(), empty.get(), nullptr, nullptr, 0);
    }
    EditTextCharacterDef* def(int id) {
        // The cast is not checked, so id must be that of a text field: 2 or 3 in this movie.
        return static_cast<EditTextCharacterDef*>(movie->getCharacterDef(id));
    }
    EditTextCharacter* field(int id) {
        // The vector keeps the field alive to the end of the test. It stores smart pointers, so
        // the returned address stays valid when the vector grows.
        fields.emplace_back(
            static_cast<EditTextCharacter*>(def(id)->createCharacterInstance(clip.get(), id)));
        return fields.back().get();
    }
    // Editing keys and typed characters take the same way in: keyCode holds a key number such as
    // 36 or a character such as 'c'.
    void press(EditTextCharacter* f, uint32_t key) {
        plume::EventId event;
        event.id = plume::EventId::KEY_PRESS;
        event.keyCode = key;
        f->onEvent(event);
    }

    plume::MovieDefImpl* movie = nullptr;
    plume::smart_ptr<plume::SpriteInstance> clip;
    std::vector<plume::smart_ptr<EditTextCharacter>> fields;
};

TEST_F(TextFieldTest, DefineEditTextReadsItsFieldsAndReducesItsInitialText) {
    EditTextCharacterDef* bound = def(kBoundField);
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->fontId, 1);
    EXPECT_EQ(bound->textHeight, 20);
    EXPECT_EQ(bound->bounds.xMax, 200);
    EXPECT_EQ(bound->bounds.yMax, 40);
    EXPECT_EQ(bound->variableName, "score");
    // The second byte of the colour 112233FF, which is written red, green, blue, alpha.
    EXPECT_EQ(bound->color.g, 0x22);
    EXPECT_FALSE(bound->multiline);
    EXPECT_TRUE(def(kPlainField)->multiline);
    EXPECT_EQ(def(kPlainField)->initialText, "hi");
}

TEST(ReduceInitialTextTest, TheTextBetweenTheLastTagAndTheFirstClosingTagStays) {
    const struct {
        const char* text;
        // In x</b> no tag opens before the text, so it stays whole, closing tag included. In
        // <b></b> nothing stands between the tags, which gives an empty string.
        const char* reduced;
    } cases[] = {{"<p><b>hi</b></p>", "hi"}, {"plain", "plain"}, {"x</b>", "x</b>"}, {"<b></b>", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(plume::reduceInitialText(String(c.text)), c.reduced) << c.text;
    // 2000 characters between the tags exceed the limit, so the result has exactly the limit as
    // its length.
    const std::string longText = "<b>" + std::string(2000, 'x') + "</b>";
    EXPECT_EQ(plume::reduceInitialText(String(longText.c_str())).length(),
              EditTextCharacterDef::kMaxReducedText);
}

TEST_F(TextFieldTest, StylingOneFieldLeavesTheExportedFontOfAnotherAsItWas) {
    EditTextCharacter* styled = field(kBoundField);
    EditTextCharacter* other = field(kPlainField);
    // Both definitions name font 1, so the other field still holds the exported object. Turning
    // that one bold would change both fields, which is why styling has to give the first field a
    // font of its own.
    plume::Font* exported = other->font.get();
    ASSERT_NE(exported, nullptr);
    plume::smart_ptr<plume::ASObject> format(new plume::ASObject(player.get()));
    format->setMember(String("bold"), ASValue(true));
    styled->setTextFormat(format.get());
    EXPECT_TRUE(styled->font->isBold());
    EXPECT_EQ(styled->font->getName(), "Face");
    EXPECT_EQ(styled->font->getGlyphCount(), 2); // the exported glyphs came along
    EXPECT_NE(styled->font.get(), exported);
    EXPECT_FALSE(exported->isBold());
    EXPECT_EQ(other->font.get(), exported);
}

TEST_F(TextFieldTest, AFormatSetsWhatItHasAndIgnoresAnAlignmentItDoesNotKnow) {
    EditTextCharacter* f = field(kPlainField);
    plume::smart_ptr<plume::ASObject> format(new plume::ASObject(player.get()));
    format->setMember(String("leftMargin"), ASValue(5));
    format->setMember(String("size"), ASValue(30));
    // The number has no alpha part. The field must stay opaque and not take the missing byte as an
    // alpha of 0.
    format->setMember(String("color"), ASValue(0xFF0000));
    format->setMember(String("align"), ASValue("right"));
    // Kept to show that a format with no face, bold or italic makes no new font.
    plume::Font* font = f->font.get();
    f->setTextFormat(format.get());
    EXPECT_EQ(f->leftMargin, 5);
    EXPECT_EQ(f->textHeight, 30);
    EXPECT_EQ(f->color.r, 255);
    EXPECT_EQ(f->color.a, 255);
    EXPECT_EQ(f->alignment, EditTextCharacterDef::ALIGN_RIGHT);
    EXPECT_EQ(f->indent, 0) << "absent members stay";
    EXPECT_EQ(f->font.get(), font) << "the same face, bold and italic keep the font";
    format->setMember(String("align"), ASValue("RIGHT"));
    format->setMember(String("align"), ASValue("middle"));
    // The first format left the field right-aligned. From a known left alignment, a change made by
    // the unknown name would show.
    f->alignment = EditTextCharacterDef::ALIGN_LEFT;
    f->setTextFormat(format.get());
    EXPECT_EQ(f->alignment, EditTextCharacterDef::ALIGN_LEFT);
}

TEST_F(TextFieldTest, ABoundFieldShowsItsVariablesStringAfterAnAdvanceAndNothingForANumber) {
    EditTextCharacter* f = field(kBoundField);
    // Setting the variable alone is not enough: the field takes it over at its next advance().
    clip->setMember(String("score"), ASValue("10"));
    f->advance(0);
    EXPECT_EQ(f->rawText(), "10");
    // The same value as a number empties the field; it is not converted to the text 10.
    clip->setMember(String("score"), ASValue(10));
    f->advance(0);
    EXPECT_EQ(f->rawText(), "");
    // The other direction: setting the field's value writes the string into the clip's variable.
    f->setTextValue(String("7"), false);
    ASValue score;
    ASSERT_TRUE(clip->getMemberByName(String("score"), &score));
    EXPECT_STREQ(score.toString(), "7");
}

TEST_F(TextFieldTest, TextPastTheMaximumLengthIsCut) {
    // The limit belongs to the definition, and the field applies it when a text is set: abcdef
    // keeps its first three characters.
    def(kPlainField)->maxLength = 3;
    EditTextCharacter* f = field(kPlainField);
    f->setText(String("abcdef"), false);
    EXPECT_EQ(f->rawText(), "abc");
}

TEST_F(TextFieldTest, KeysEditAtTheCursorAndBackspaceAtTheStartDoesNothing) {
    EditTextCharacter* f = field(kPlainField);
    f->setText(String("ab"), false);
    plume::EventId focus;
    // Taking the focus puts the cursor behind the last character, at 2 for ab, and the keys below
    // edit from there.
    focus.id = kFocusEvent;
    EXPECT_TRUE(f->onEvent(focus));
    EXPECT_EQ(f->cursor(), 2);
    press(f, 36); // home
    // At cursor 0 there is nothing in front to remove, and the cursor must not become negative.
    press(f, 8);  // backspace
    EXPECT_EQ(f->rawText(), "ab");
    EXPECT_EQ(f->cursor(), 0);
    press(f, 35); // end
    press(f, 'c');
    EXPECT_EQ(f->rawText(), "abc");
    EXPECT_EQ(f->cursor(), 3);
    // The cursor goes from 3 to 2, so backspace removes the b before it and leaves it at 1. Delete
    // then removes the c after it.
    press(f, 37); // left
    press(f, 8);
    EXPECT_EQ(f->rawText(), "ac");
    press(f, 46); // delete
    EXPECT_EQ(f->rawText(), "a");
    // The flag is changed on the definition while the field is in use and still stops the next
    // key, so the field looks it up when the key arrives.
    def(kPlainField)->readOnly = true;
    press(f, 'z');
    EXPECT_EQ(f->rawText(), "a");
}

TEST_F(TextFieldTest, ABlurFilterReplacesThePlainPassAndABlurOfNothingIsIgnored) {
    testsupport::PlumeRecordingRenderer renderer;
    EditTextCharacter* f = field(kPlainField);
    f->setText(String("A"), false);
    // The glyph's matrix moves by the filter's blur; the plain pass starts 2 px inside the bounds.
    auto glyphX = [&](float blurX) {
        plume::Effect effect;
        plume::Filter blur;
        blur.kind = plume::Filter::BLUR;
        blur.blurX = blurX;
        effect.filters.push_back(blur);
        f->setEffect(effect);
        // Cleared before the display so that the result holds the matrices of this pass alone.
        renderer.matrices.clear();
        f->display();
        std::vector<float> xs;
        for (const plume::Matrix& m : renderer.matrices)
            xs.push_back(m.tx);
        return xs;
    };
    // 2 - 4 = -2, and as the only matrix: a plain pass drawn as well would add a second one at 2.
    EXPECT_EQ(glyphX(4), std::vector<float>{-2});
    // A blur of 0 falls back to the plain pass, again with one matrix.
    EXPECT_EQ(glyphX(0), std::vector<float>{2});
}

TEST_F(TextFieldTest, DefineEditTextCutAnywhereLoadsWithoutCrashing) {
    swf::EditText body;
    body.id = 9;
    body.fontId = 1;
    // The optional parts are switched on so that the cuts also fall inside colour, length limit,
    // layout and text.
    body.hasColor = true;
    body.maxLength = 5;
    body.hasLayout = true;
    body.variable = "name";
    body.hasText = true;
    body.text = "<b>text</b>";
    const std::string bytes = swf::editTextBody(body);
    // Runs from an empty body to one byte short of the full one. The tag is written around the
    // shortened bytes, so the file stays well formed and only the reading of the field runs out of
    // data.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        swf::SwfWriter out;
        out.tags.tag(37, bytes.substr(0, cut));
        out.tags.showFrame();
        out.tags.end();
        // Nothing is compared afterwards: the test passes when each of the loads returns.
        load(out.write(), "cut" + std::to_string(cut) + ".swf");
    }
}

} // namespace
