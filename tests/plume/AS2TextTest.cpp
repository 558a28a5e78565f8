// The script side of text and timers: TextField, TextFormat, style sheets, createTextField, the
// text-field methods and setInterval.
#include "AS2Fixture.h"

#include "plume/display/SpriteInstance.h"
#include "plume/movie/MovieDefImpl.h"
#include "plume/movie/SpriteDefinition.h"
#include "plume/player/Root.h"
#include "plume/text/ASStyleSheet.h"
#include "plume/text/EditTextCharacter.h"
#include "support/PlumeRecordingRenderer.h"
#include "swf/SwfWriter.h"

#include <cmath>

namespace textfieldtest {

using plume::ASValue;
using plume::String;

// Counts its ticks.
class TickCounter : public plume::ASObject {
public:
    using ASObject::ASObject;
    void advance(float seconds) override { total += seconds; }
    float total = 0;
};

class AS2TextTest : public plumetest::AS2Test {
protected:
    AS2TextTest() {
        swf::SwfWriter movie;
        movie.tags.showFrame();
        host.addFile("root.swf", movie.write());
        plume::MovieDefinition* definition = player->createMovie("root.swf");
        root = new plume::Root(player.get(), static_cast<plume::MovieDefImpl*>(definition));
        plume::smart_ptr<plume::SpriteDefinition> empty(new plume::SpriteDefinition(player.get(), nullptr));
        clip = new plume::SpriteInstance(player.get(), empty.get(), nullptr, nullptr, 0);
        target->setMember(String("clip"), ASValue(static_cast<plume::ASObject*>(clip.get())));
    }
    plume::EditTextCharacter* fieldOf(const ASValue& value) {
        plume::ASObject* object = value.toObject();
        return object && object->is(37) ? static_cast<plume::EditTextCharacter*>(object) : nullptr;
    }

    plume::smart_ptr<plume::Root> root;
    plume::smart_ptr<plume::SpriteInstance> clip;
};

TEST_F(AS2TextTest, CreateTextFieldPlacesAFieldAtItsPositionAndDepth) {
    run(R"(push "t", 30, 100, 20, 10, 5, "t", 6, "clip"; getvariable; push "createTextField"; callmethod; setvariable
           push "x", "t"; getvariable; push "_x"; getmember; setvariable
           push "y", "t"; getvariable; push "_y"; getmember; setvariable
           push "bad", "x", 1, "clip"; getvariable; push "createTextField"; callmethod; setvariable)");
    plume::EditTextCharacter* field = fieldOf(variable("t"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(variable("x").toNumber(), 10);
    EXPECT_EQ(variable("y").toNumber(), 20);
    EXPECT_EQ(field->getDepth(), 5 + 0x4000);
    EXPECT_EQ(field->bounds().xMax, 100);
    EXPECT_TRUE(variable("bad").isNull());
    EXPECT_EQ(logged(), std::vector<std::string>{"createTextField: the number of arguments must be 6\n"});
}

TEST_F(AS2TextTest, GetTextFormatOfOpaqueWhiteTextGivesColourMinusOne) {
    run(R"(push "t", 0, "TextField"; newobject; setvariable
           push "t"; getvariable; push "textColor", 16777215; setmember
           push "f", 0, "t"; getvariable; push "getTextFormat"; callmethod; setvariable
           push "c", "f"; getvariable; push "color"; getmember; setvariable
           push "a", "f"; getvariable; push "align"; getmember; setvariable
           push "n", "t"; getvariable; push "textColor"; getmember; setvariable)");
    EXPECT_EQ(variable("c").toNumber(), -1);
    EXPECT_STREQ(variable("a").toString(), "left");
    EXPECT_EQ(variable("n").toNumber(), 0xFFFFFF);
}

TEST_F(AS2TextTest, ATextFormatTakesThirteenArgumentsByPosition) {
    run(R"(push "f", 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 14, "TextFormat"; newobject; setvariable
           push "leading", "f"; getvariable; push "leading"; getmember; setvariable
           push "font", "f"; getvariable; push "font"; getmember; setvariable)");
    EXPECT_EQ(variable("leading").toNumber(), 13);
    EXPECT_EQ(variable("font").toNumber(), 1);
    plume::array<ASValue> names;
    variable("f").toObject()->enumerate(&names);
    EXPECT_EQ(names.size(), 13);
}

TEST_F(AS2TextTest, ParsingCssGivesItsClassStylesAndASecondParseReplacesThem) {
    run(R"(push "s", 0, "TextField"; getvariable; push "StyleSheet"; newmethod; setvariable
           push ".title {color:#FF0000; font-size:12px }", 1, "s"; getvariable; push "parseCSS"; callmethod; pop)");
    auto* sheet = static_cast<plume::ASStyleSheet*>(variable("s").toObject());
    ASSERT_TRUE(sheet && sheet->is(41));
    EXPECT_TRUE(
        result(
            R"(push "s"; getvariable; push "TextField"; getvariable; push "StyleSheet"; getmember; instanceof)")
            .toBool());
    ASSERT_EQ(sheet->styleCount(), 1);
    const plume::ASStyleSheet::Style* title = sheet->findStyle(String("TITLE"));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->find("color"), nullptr);
    EXPECT_EQ(*title->find("color"), "#FF0000");
    EXPECT_EQ(*title->find("Font-Size"), "12px ");
    run(R"(push ".b{x:1}", 1, "s"; getvariable; push "parseCSS"; callmethod; pop)");
    EXPECT_EQ(sheet->styleCount(), 1);
    EXPECT_EQ(sheet->findStyle(String("title")), nullptr);
    run(R"(push ".b{x:1} .c{y:", 1, "s"; getvariable; push "parseCSS"; callmethod; pop)");
    EXPECT_EQ(sheet->styleCount(), 1);
    EXPECT_NE(sheet->findStyle(String("b")), nullptr);
}

TEST_F(AS2TextTest, AStyleSheetClassSetsTheSpanOfAField) {
    run(R"(push "s", 0, "TextField"; getvariable; push "StyleSheet"; newmethod; setvariable
           push ".big {font-size:30px; color:#00FF00; text-decoration:underline}", 1, "s"; getvariable; push "parseCSS"; callmethod; pop
           push "t", 0, "TextField"; newobject; setvariable
           push "t"; getvariable; push "styleSheet", "s"; getvariable; setmember
           push "t"; getvariable; push "htmlText", "<span class='big'>x</span>"; setmember)");
    plume::EditTextCharacter* field = fieldOf(variable("t"));
    ASSERT_NE(field, nullptr);
    ASSERT_FALSE(field->records().empty());
    const plume::TextGlyphRecord& record = field->records().front();
    EXPECT_EQ(record.textHeight, 30);
    EXPECT_EQ(record.color.g, 255);
    EXPECT_TRUE(record.underline);
}

TEST_F(AS2TextTest, AppendTextAddsToTheTextAndTypeInCapitalsChangesNothing) {
    run(R"(push "t", 0, "TextField"; newobject; setvariable
           push "t"; getvariable; push "text", "ab"; setmember
           push "c", 1, "t"; getvariable; push "appendText"; callmethod; pop
           push "r", "t"; getvariable; push "text"; getmember; setvariable
           push "t"; getvariable; push "type", "dynamic"; setmember
           push "t"; getvariable; push "type", "INPUT"; setmember
           push "type", "t"; getvariable; push "type"; getmember; setvariable)");
    EXPECT_STREQ(variable("r").toString(), "abc");
    EXPECT_STREQ(variable("type").toString(), "dynamic");
}

TEST_F(AS2TextTest, FocusCallsTheFieldsHandlerAndPutsTheCursorAtTheEnd) {
    run(R"(function2 h(r1:x) regs=1 { push r:1, 1, "seen"; callfunction; pop }
           push "t", 0, "TextField"; newobject; setvariable
           push "t"; getvariable; push "text", "abc"; setmember
           push "t"; getvariable; push "onSetFocus", "h"; getvariable; setmember
           push "t"; getvariable; push 1, "Selection"; getvariable; push "setFocus"; callmethod; pop)");
    plume::EditTextCharacter* field = fieldOf(variable("t"));
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->cursor(), 3);
    ASSERT_EQ(plumetest::seenCalls().size(), 1u);
    EXPECT_TRUE(plumetest::seenCalls()[0][0].isUndefined());
    EXPECT_EQ(root->getFocusEntity(), field);
    EXPECT_EQ(root->keyboardListeners().size(), 1);
    plume::EventId blur;
    blur.id = plume::EditTextCharacter::kKillFocusEvent;
    field->onEvent(blur);
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(root->keyboardListeners().size(), 0);
}

TEST_F(AS2TextTest, ARootThatDefersTextsDrawsFieldsAfterTheMovie) {
    testsupport::PlumeRecordingRenderer renderer;
    run(R"(push "t", 0, "TextField"; newobject; setvariable
           push "t"; getvariable; push "text", "a"; setmember)");
    plume::EditTextCharacter* field = fieldOf(variable("t"));
    ASSERT_NE(field, nullptr);
    root->setDefersTexts(true);
    field->display();
    EXPECT_TRUE(renderer.matrices.empty());
    root->displayDeferredTexts();
    EXPECT_EQ(renderer.matrices.size(), 1u);
    root->displayDeferredTexts();
    EXPECT_EQ(renderer.matrices.size(), 1u) << "the queue is emptied";
}

TEST_F(AS2TextTest, SetIntervalCallsItsFunctionWithItsArgumentsAtMostOnceATick) {
    run(R"(function2 f(r1:x, r2:y) regs=2 { push r:2, r:1, 2, "seen"; callfunction; pop }
           push "id", "b", "a", 100, "f"; getvariable; push 4, "setInterval"; callfunction; setvariable
           push "none", "f", 1, "setInterval"; callfunction; setvariable)");
    ASSERT_TRUE(variable("id").toObject() && variable("id").toObject()->is(43));
    EXPECT_TRUE(variable("none").isNull());
    plume::ListenerList& ticks = root->advanceList();
    ticks.advance(0.05f);
    EXPECT_TRUE(plumetest::seenCalls().empty());
    ticks.advance(0.25f); // two and a half delays: still one call
    ASSERT_EQ(plumetest::seenCalls().size(), 1u);
    EXPECT_STREQ(plumetest::seenCalls()[0][0].toString(), "a");
    EXPECT_STREQ(plumetest::seenCalls()[0][1].toString(), "b");
    ticks.advance(0.1f);
    EXPECT_EQ(plumetest::seenCalls().size(), 2u);
    run(R"(push "id"; getvariable; push 1, "clearInterval"; callfunction; pop
           push 5, 1, "clearInterval"; callfunction; pop)");
    ticks.advance(1.0f);
    EXPECT_EQ(plumetest::seenCalls().size(), 2u);
}

TEST_F(AS2TextTest, AnIntervalOfAClipTakenOffTheStageStopsWithoutFiring) {
    // The clip of the fixture has depth 0 and a character id of its own: it is not on any stage.
    run(R"(function2 f() regs=0 { push 0, "seen"; callfunction; pop }
           push "clip"; getvariable; push "m", "f"; getvariable; setmember
           push "id", 10, "m", "clip"; getvariable; push 3, "setInterval"; callfunction; setvariable)");
    plume::ASObject* timer = variable("id").toObject();
    ASSERT_TRUE(timer && timer->is(43));
    EXPECT_EQ(root->advanceList().size(), 1);
    root->advanceList().advance(1.0f);
    EXPECT_TRUE(plumetest::seenCalls().empty());
    EXPECT_EQ(root->advanceList().size(), 0);
}

TEST_F(AS2TextTest, TheAdvanceListTicksEveryLiveEntryOnceWithinAndPastItsInlineCopy) {
    for (int count : {3, plume::ListenerList::kInlineAdvance + 6}) {
        plume::ListenerList list;
        std::vector<plume::smart_ptr<TickCounter>> counters;
        for (int i = 0; i < count; ++i) {
            counters.emplace_back(new TickCounter(player.get()));
            list.add(counters.back().get());
        }
        list.remove(counters[1].get());
        list.advance(0.5f);
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(counters[size_t(i)]->total, i == 1 ? 0.0f : 0.5f) << count << " " << i;
    }
}

TEST_F(AS2TextTest, TheRootTicksItsAdvanceListWithEveryAdvance) {
    plume::smart_ptr<TickCounter> counter(new TickCounter(player.get()));
    root->advanceList().add(counter.get());
    root->advance(0.25f, false);
    root->advance(0.001f, false); // no frame runs, the list is ticked all the same
    EXPECT_FLOAT_EQ(counter->total, 0.251f);
}

TEST_F(AS2TextTest, TheLibraryCasesOfNumbersAndFlags) {
    EXPECT_STREQ(result(R"(push 16, 1, -255; push "toString"; callmethod)").toString(), "-FF");
    run(R"(push "o", "a", 1, "b", 2, 2; initobject; setvariable
           push 0, 0, null, "o"; getvariable; push 4, "ASSetPropFlags"; callfunction; pop)");
    plume::array<ASValue> names;
    variable("o").toObject()->enumerate(&names);
    EXPECT_EQ(names.size(), 0);
}

} // namespace textfieldtest
