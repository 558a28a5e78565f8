/*
 * Checks the container that turns amounts into short texts floating over a Flash movie. Spawned
 * and delayed amounts become entries with composed text, shown by the template clip or by copies
 * of it. An entry and its clip are tied together by an id, which the tests also use to hide single
 * texts. Other tests cover the reuse of freed texts, a movie without the template, no movie at
 * all, and where the text objects are allocated.
 */
#include "engine/ui/FloatingTextContainer.h"
#include "core/memory/UnitHeap.h"
#include "plume/text/HtmlReader.h"
#include "support/MovieObjectFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using testsupport::ContractClip;
using testsupport::contractClip;

// The template of the movie's floating texts, as the game's movies hold it.
class FloatingTextTest : public testsupport::MovieObjectTest {
protected:
    // The icon's labels are contract frames: a spawned text moves its icon to the label of its
    // kind, such as "gold" for SoftCurrency.
    FloatingTextTest() {
        load({contractClip("floatingText_container.floatingText", {"hidden", "show", "end"}),
              contractClip("floatingText_container.floatingText.tf.txtfeedback"),
              contractClip("floatingText_container.floatingText.icon",
                           {"mana", "crystal", "gold", "xp", "hp", "social"})});
    }
    // Finds the clip that shows an entry by comparing each clip's floatingTextId with the entry's
    // id. It knows the template and its first two copies, so a test that shows more texts than
    // three needs more names here.
    plume::Point positionOf(const FloatingTextContainer::Entry& entry) {
        for (const char* name : {"floatingText", "floatingText_01", "floatingText_02"}) {
            const plume::CharacterHandle text = fx->find(name);
            if (text.getMember(plume::String("floatingTextId")).toNumber() == entry.id)
                return text.getPosition();
        }
        ADD_FAILURE() << "no clip with the id " << entry.id;
        return plume::Point();
    }

    // Members are initialised before the constructor's body, so the container receives the movie
    // pointer before load() runs.
    FloatingTextContainer texts{fx.get()};
};

TEST_F(FloatingTextTest, TwoSpawnsAtOnePointShowTheAmountWithTheIconAndStackThirtyPixelsApart) {
    texts.Spawn(FloatingTextKind::SoftCurrency, {}, 25);
    texts.Spawn(FloatingTextKind::SoftCurrency, {}, 25);
    ASSERT_EQ(texts.GetEntries().size(), 2u);
    EXPECT_EQ(texts.GetEntries()[0].text, "+25 ") << "no localized text without a language loaded";
    const plume::Point first = positionOf(texts.GetEntries()[0]);
    const plume::Point second = positionOf(texts.GetEntries()[1]);
    EXPECT_EQ(first.x, -70);
    EXPECT_EQ(first.y, -30);
    EXPECT_EQ(second.x, first.x);
    // Both texts are spawned at the same point, so the second is moved from y -30 to y 0 to keep
    // them from covering each other.
    EXPECT_EQ(second.y, first.y + 30);
    const plume::CharacterHandle icon = fx->find("icon", fx->find("floatingText"));
    EXPECT_EQ(icon.getCurrentFrame(), icon.getFrameForLabel("gold"));
    EXPECT_TRUE(icon.isVisible());
    EXPECT_TRUE(fx->find("floatingText_01").isValid()) << "the second text is a copy of the template";
}

TEST_F(FloatingTextTest, AmountsAndKindsMakeTheWholeText) {
    struct Case {
        FloatingTextKind kind;
        int32_t amount;
        const char* text;
    };
    // A positive amount gets a plus sign, a negative one keeps its minus, and both end in a space.
    // Zero writes no number at all, so healing by 0 leaves an empty font tag. Kinds without a
    // colour get no tag.
    const Case cases[] = {
        {FloatingTextKind::SoftCurrency, 25, "+25 "},
        {FloatingTextKind::CriticalDamage, -120, "<font color=\"#FF3030\" size=\"larger\">-120 </font>"},
        {FloatingTextKind::Healing, 0, "<font color=\"#40FF40\"></font>"},
        {FloatingTextKind::Gift, 1, "+1 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatingTextContainer::Compose(c.kind, c.amount), c.text) << c.amount;
}

// Damage shows red and healing green as the player reads the texts' font colours.
TEST_F(FloatingTextTest, DamageIsRedAndHealingGreenAsThePlayerReadsTheirColours) {
    struct Case {
        FloatingTextKind kind;
        int channel; // the strong one: 16 red, 8 green
    };
    const Case cases[] = {{FloatingTextKind::Damage, 16},
                          {FloatingTextKind::CriticalDamage, 16},
                          {FloatingTextKind::Healing, 8}};
    // The gap between the limits leaves room to adjust the shades. For #FF3030, red is 0xFF and
    // passes 0xC0, while green and blue are 0x30 and stay under 0x80.
    constexpr uint32_t kStrong = 0xC0, kWeak = 0x80;
    for (const Case& c : cases) {
        const std::string text = FloatingTextContainer::Compose(c.kind, -12);
        const size_t open = text.find('<'), close = text.find('>');
        ASSERT_TRUE(open != std::string::npos && close != std::string::npos) << text;
        plume::TagAttributes font;
        // parse_tag gets the tag's inside without the angle brackets, hence the start one past '<'
        // and the length one less than the distance between them.
        ASSERT_TRUE(plume::html_reader::parse_tag(font, text.substr(open + 1, close - open - 1).c_str()));
        const plume::String* colour = font.find("color");
        ASSERT_TRUE(colour) << text;
        const uint32_t rgb = plume::parseHtmlColor(colour->c_str());
        for (const int channel : {16, 8, 0}) {
            const uint32_t value = (rgb >> channel) & 0xFF;
            if (channel == c.channel)
                EXPECT_GE(value, kStrong) << text;
            else
                EXPECT_LT(value, kWeak) << text;
        }
    }
}

TEST_F(FloatingTextTest, DelayedAmountsOfAKindAddUpIntoOneText) {
    for (int32_t amount : {5, 10, 20})
        texts.AddDelayed(FloatingTextKind::Social, {}, amount, 100);
    // Two steps of 60 pass the delay of 100, yet the text appears at the following update. The
    // three amounts are then one entry, 5 + 10 + 20 = 35.
    texts.Update(60);
    texts.Update(60);
    EXPECT_TRUE(texts.GetEntries().empty()) << "the delay has just run out";
    texts.Update(16);
    ASSERT_EQ(texts.GetEntries().size(), 1u);
    EXPECT_EQ(texts.GetEntries()[0].text, "+35 ");
    texts.Update(16);
    EXPECT_EQ(texts.GetEntries().size(), 1u) << "shown once";
}

TEST_F(FloatingTextTest, EveryTextHandedOutHasItsOwnIdAndHidingOneFreesOnlyIt) {
    std::set<int32_t> ids;
    std::vector<FloatingText*> handed;
    for (int i = 0; i < 1000; ++i) {
        handed.push_back(texts.Acquire("floatingText", fx.get(), 1));
        ASSERT_TRUE(handed.back());
        ids.insert(handed.back()->GetId());
    }
    // A set drops duplicates, so a size of 1000 proves that no id was given twice.
    EXPECT_EQ(ids.size(), 1000u);
    texts.HideById(handed[3]->GetId());
    EXPECT_TRUE(handed[3]->IsFree());
    EXPECT_FALSE(handed[4]->IsFree());
    EXPECT_EQ(texts.Acquire("floatingText", fx.get(), 1), handed[3]) << "the freed text is handed out next";
}

TEST_F(FloatingTextTest, ALateEndOfADestroyedTextLeavesTheTextMadeAfterIt) {
    const int32_t old = texts.Acquire("floatingText", fx.get(), 1)->GetId();
    texts.DestroyAll();
    // The new object may reuse the old address, so a pointer could not tell the two apart. The
    // fresh id is what makes the late hide of the old text miss this one.
    FloatingText* made = texts.Acquire("floatingText", fx.get(), 1); // may sit where the old one was
    ASSERT_TRUE(made);
    EXPECT_NE(made->GetId(), old);
    texts.HideById(old);
    EXPECT_FALSE(made->IsFree());
}

TEST_F(FloatingTextTest, AMovieWithoutTheTemplateShowsNothing) {
    FloatingTextContainer elsewhere(fx.get());
    EXPECT_EQ(elsewhere.Acquire("missing", fx.get(), 1), nullptr);
    // The second request meets whatever the first failure left behind and must fail in the same
    // way.
    EXPECT_EQ(elsewhere.Acquire("missing", fx.get(), 1), nullptr);
    FloatingTextContainer none(nullptr);
    none.Spawn(FloatingTextKind::Gift, {}, 3);
    EXPECT_EQ(none.GetEntries().size(), 1u) << "recorded without a movie";
}

// The texts are the game's objects: the template's and its copies come from the pools.
TEST_F(FloatingTextTest, TheTemplatesTextAndItsCopiesComeFromThePools) {
    if (!UnitHeap::PoolsEnabled()) GTEST_SKIP() << "built without the pools";
    const FloatingText* templates = texts.Acquire("floatingText", fx.get(), 1);
    ASSERT_TRUE(templates);
    EXPECT_GE(UnitHeap::PoolHolding(templates), 0);
    // The template's text is still in use, so the texts handed out after it have to be copies.
    texts.Spawn(FloatingTextKind::SoftCurrency, {}, 25);
    const FloatingText* copy = texts.Acquire("floatingText", fx.get(), 1);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, templates);
    EXPECT_GE(UnitHeap::PoolHolding(copy), 0);
}

} // namespace
