/*
 * Feeds XML text to the need template and its reading helpers and checks the resulting fields. The
 * fixture puts a text under one fixed path in the installed files, loads a template from it and
 * hands back both the template and the result of Load. The helpers for animation keys, optional
 * attributes, rewards and costs are tested directly on parsed documents. Together the cases
 * separate three outcomes: a whole need, a need that falls back to defaults, and one that is
 * refused because a required child is absent.
 */
#include "game/data/templates/NeedTemplate.h"
#include "game/data/templates/RewardEntries.h"
#include "game/data/templates/TemplateXmlReader.h"
#include "support/EncipheredFiles.h"

#include "TiCPP/ticpp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The folder part matters as well as the file: the expected model path is built from it and the
// template's name.
constexpr char kNeedPath[] = "needs/eat/info.xml";

// A "need" element with every required child, then the extra text.
std::string needFile(const std::string& extra, const std::string& without = "") {
    std::string children;
    const std::pair<const char*, const char*> required[] = {
        {"translate", R"(<translate value="1"/>)"},
        {"itemSelectType", R"(<itemSelectType value="food"/>)"},
        {"needSelectClass", R"(<needSelectClass value="hunger"/>)"},
        {"characterAnim", R"(<characterAnim guid="eat_anim second"/>)"},
        {"duration", R"(<duration value="30.5"/>)"},
    };
    // Compares the text of the names, so a test can drop exactly one required child and leave the
    // others in place.
    for (const auto& [name, text] : required)
        if (without != name) children += text;
    // The extra text lands inside the need element after the required children, so optional
    // elements passed in become their siblings.
    return R"(<root><description guid="need1" name="eat" type="need"/><need>)" + children + extra +
           "</need></root>";
}

// Loads needs from text. The files are installed as a member, so they stay in place for the whole
// of a test.
class NeedTemplateTest : public ::testing::Test {
protected:
    std::shared_ptr<NeedTemplate> load(const std::string& text, bool* usable = nullptr) {
        files_.Put(kNeedPath, text);
        std::shared_ptr<NeedTemplate> need = NeedTemplate::Create("eat");
        const bool loaded = need->Load(kNeedPath);
        if (usable) *usable = loaded;
        // The path is the same on each load, so a cached document would hide the next text a test
        // puts there. The loops below load several texts in a row and depend on this.
        ClearXmlDocumentCache();
        return need;
    }

    gametest::InstalledEncipheredFiles files_;
};

// The expected table is read without going through an instance, so it is shared. Constructing two
// readers must leave the same eight entries as constructing one.
TEST(TemplateXmlReaderTest, TheKeyTableIsFilledOnceInKeyOrder) {
    TemplateXmlReader first;
    TemplateXmlReader second;
    const std::map<int32_t, std::string> expected = {{8, "itemStart"}, {9, "itemEnd"}, {15, "attack"},
                                                     {16, "bored"},    {17, "eat"},    {18, "happy"},
                                                     {19, "hurt"},     {20, "ko"}};
    EXPECT_EQ(expected, TemplateXmlReader::AnimationEventKeys());
}

TEST(TemplateXmlReaderTest, OptionalAttributesTellWhetherTheyWereThere) {
    ticpp::Document document;
    document.Parse(R"(<icon value="" other="x"/>)");
    // With false, TiCPP returns null for a missing child and does not throw, which gives the null
    // check after it something to catch.
    const ticpp::Element* icon = document.FirstChildElement(false);
    ASSERT_NE(icon, nullptr);
    // The flag tells an attribute that is present but blank from one that is missing; the text
    // alone is the same in both cases.
    EXPECT_EQ(std::make_pair(std::string(), true), TemplateXmlReader::ReadOptionalAttribute(*icon, "value"));
    EXPECT_EQ(std::make_pair(std::string(), false),
              TemplateXmlReader::ReadOptionalAttribute(*icon, "missing"));
    EXPECT_EQ(std::make_pair(std::string("x"), true),
              TemplateXmlReader::ReadOptionalAttribute(*icon, "other"));
}

TEST(RewardEntriesTest, RewardsAndCostsKeepTheirOwnNumberings) {
    ticpp::Document document;
    document.Parse(R"(<need>
        <rewards><reward type="xp" value="12.5"/><other/><reward type="softcurrency" value="100"/>
                 <reward type="hardcurrency" value="2"/><reward type="Softcurrency" value="3"/>
                 <reward type="softcurrency"/><reward value="1e999"/></rewards>
        <requirements><requirement type="hardcurrency" value="5"/><requirement type="gems" value="6"/>
                      <requirement type="softcurrency" value="7"/><requirement type="SoftCurrency" value="8"/>
                      <requirement type="softcurrency" value="99999999999"/></requirements>
    </need>)");
    const ticpp::Element* need = document.FirstChildElement(false);
    ASSERT_NE(need, nullptr);
    std::vector<RewardEntry> rewards;
    // Only children with the given element name are taken, so the "other" element leaves no gap:
    // six rewards give six entries.
    ReadRewardList(*need->FirstChildElement("rewards"), "reward", rewards);
    struct Reward {
        int32_t type;
        float value;
    };
    // Soft currency is 0, hard currency 1, xp 2 and whatever else 3. Names are case-sensitive, so
    // "Softcurrency" gives 3, as does a missing type. A missing value and 1e999, which is beyond a
    // float, both read as 0.
    const Reward expectedRewards[] = {{2, 12.5f}, {0, 100.0f}, {1, 2.0f}, {3, 3.0f}, {0, 0.0f}, {3, 0.0f}};
    ASSERT_EQ(std::size(expectedRewards), rewards.size());
    for (size_t i = 0; i < rewards.size(); ++i) {
        EXPECT_EQ(expectedRewards[i].type, rewards[i].GetType()) << i;
        EXPECT_EQ(expectedRewards[i].value, rewards[i].GetValue()) << i;
    }
    std::vector<CostEntry> costs;
    ReadCostList(*need->FirstChildElement("requirements"), "requirement", costs);
    // Costs number the currencies the other way round: exactly "softcurrency" is 1, and other
    // names, such as "gems" or "SoftCurrency", fall to 0. The last amount, 99999999999, does not
    // fit 32 bits and becomes 0 while its entry is kept.
    const std::pair<int32_t, int32_t> expectedCosts[] = {{0, 5}, {0, 6}, {1, 7}, {0, 8}, {1, 0}};
    ASSERT_EQ(std::size(expectedCosts), costs.size());
    for (size_t i = 0; i < costs.size(); ++i) {
        EXPECT_EQ(expectedCosts[i].first, costs[i].GetCurrency()) << i;
        EXPECT_EQ(expectedCosts[i].second, costs[i].GetAmount()) << i;
    }
}

TEST_F(NeedTemplateTest, EveryFieldOfAWholeNeed) {
    bool usable = false;
    const std::shared_ptr<NeedTemplate> need = load(needFile(R"(<icon value="icon_eat"/>
                    <rewards><reward type="xp" value="12.5"/><reward type="softcurrency" value="100"/></rewards>
                    <requirements><requirement type="softcurrency" value="10"/></requirements>
                    <accelerate><requirement type="hardcurrency" value="3"/><requirement type="x" value="4"/></accelerate>
                    <sounds eat="EVT_EAT" Eat="EVT_CAPITAL"/>)"),
                                                    &usable);
    EXPECT_TRUE(usable);
    // "info.xml" is cut from the path, then the template's name and ".bdae" are appended:
    // "needs/eat/" + "eat" + ".bdae".
    EXPECT_EQ("needs/eat/eat.bdae", need->GetModelPath());
    EXPECT_TRUE(need->GetTranslate());
    EXPECT_EQ("food", need->GetItemSelectType());
    EXPECT_EQ("hunger", need->GetNeedSelectClass());
    EXPECT_EQ("icon_eat", need->GetIcon());
    EXPECT_EQ("eat_anim", need->GetCharacterAnim()) << "the guid ends at its first blank";
    EXPECT_FLOAT_EQ(30.5f, need->GetDuration());
    ASSERT_EQ(2u, need->GetRewards().size());
    EXPECT_EQ(RET_XP, need->GetRewards()[0].GetType());
    EXPECT_FLOAT_EQ(12.5f, need->GetRewards()[0].GetValue());
    EXPECT_EQ(RET_SOFT_CURRENCY, need->GetRewards()[1].GetType());
    ASSERT_EQ(1u, need->GetRequirements().size());
    EXPECT_EQ(CC_SOFT, need->GetRequirements()[0].GetCurrency());
    EXPECT_EQ(10, need->GetRequirements()[0].GetAmount());
    ASSERT_EQ(2u, need->GetAccelerate().size());
    // The type "x" is unknown and so counts as hard currency, the fallback for costs.
    EXPECT_EQ(CC_HARD, need->GetAccelerate()[1].GetCurrency());
    EXPECT_EQ(4, need->GetAccelerate()[1].GetAmount());
    // Sounds are keyed by the animation event number, 17 for "eat". The capitalised attribute
    // matches no key and is dropped without failing the load.
    EXPECT_EQ((EntityTemplate::SoundNames{{17, "EVT_EAT"}}), need->GetSoundNames());
}

TEST_F(NeedTemplateTest, OptionalPartsMissingKeepTheirDefaults) {
    bool usable = false;
    const std::shared_ptr<NeedTemplate> need = load(needFile(""), &usable);
    EXPECT_TRUE(usable);
    EXPECT_EQ("", need->GetIcon());
    EXPECT_TRUE(need->GetRewards().empty());
    EXPECT_TRUE(need->GetRequirements().empty());
    EXPECT_TRUE(need->GetAccelerate().empty());
    EXPECT_TRUE(need->GetSoundNames().empty());
}

// A file that cannot be parsed or has no need element still counts as usable; only a need element
// that lacks a required child makes Load return false.
TEST_F(NeedTemplateTest, NoNeedElementOrNoFileKeepsAllDefaults) {
    for (const std::string& text :
         {std::string(R"(<root><description guid="n" name="eat" type="need"/></root>)"),
          std::string("not xml"), std::string()}) {
        bool usable = false;
        const std::shared_ptr<NeedTemplate> need = load(text, &usable);
        EXPECT_TRUE(usable) << text;
        EXPECT_FALSE(need->GetTranslate());
        EXPECT_EQ(0.0f, need->GetDuration());
        EXPECT_TRUE(need->GetRewards().empty());
        EXPECT_EQ("", need->GetCharacterAnim());
    }
    // The model path comes from the file's path and not its content, so it is set even when
    // nothing could be read.
    EXPECT_EQ("needs/eat/eat.bdae", load("")->GetModelPath());
}

TEST_F(NeedTemplateTest, ANeedLackingARequiredChildIsNotUsable) {
    for (const char* child :
         {"translate", "itemSelectType", "needSelectClass", "characterAnim", "duration"}) {
        // Starts as true so that the check passes only if Load really reported failure.
        bool usable = true;
        load(needFile("", child), &usable);
        EXPECT_FALSE(usable) << child;
    }
}

TEST_F(NeedTemplateTest, HugeOrMissingValuesKeepTheDefaults) {
    std::string text = needFile("");
    // The replaced lengths must match the text found: "30.5" has 4 characters and value="1" has 9.
    // The second match is the translate element, which stays in place and loses only its
    // attribute.
    text.replace(text.find("30.5"), 4, "1e999");
    text.replace(text.find(R"(value="1")"), 9, "");
    const std::shared_ptr<NeedTemplate> need = load(text);
    EXPECT_EQ(0.0f, need->GetDuration()) << "an out-of-range duration reads as none";
    EXPECT_FALSE(need->GetTranslate());
}

TEST(NeedTemplateModelPathTest, APathWithoutInfoXmlIsTheFolder) {
    gametest::InstalledEncipheredFiles files;
    const std::shared_ptr<NeedTemplate> need = NeedTemplate::Create("eat");
    // No file was put there and the result is not looked at: the model path alone matters, and it
    // must come out the same as for the full path.
    need->Load("needs/eat/");
    EXPECT_EQ("needs/eat/eat.bdae", need->GetModelPath());
}

} // namespace
