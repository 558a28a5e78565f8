/*
 * Puts small XML texts into the installed enciphered files, loads effect and static decor
 * templates from them, and checks the values the templates then report. Complete, partial, cut,
 * wrongly keyed and absent files all go through the same Load call, so the defaults are checked on
 * the same path as the real values. Tests that load one path more than once clear the XML document
 * cache after each load. The last two tests need no files: they parse XML in place and call
 * TemplateXmlReader directly.
 */
#include "core/cipher/EncipheredText.h"
#include "game/data/templates/FxTemplate.h"
#include "game/data/templates/StaticDecorTemplate.h"
#include "game/data/templates/TemplateXmlReader.h"
#include "support/EncipheredFiles.h"

#include "TiCPP/ticpp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The folder, the type passed to Create and the name in the description are all "spark", which is
// also the stem of the expected model file.
constexpr char kFxPath[] = "3D/fx/spark/info.xml";

// Both parameters are raw XML placed after the description. With both empty the record holds its
// description alone, which is how a file without an attributes element is made.
std::string fxFile(const std::string& attributes, const std::string& more = "") {
    return R"(<fx><description guid="fx1" name="spark" type="fx"/>)" + attributes + more + "</fx>";
}

class FxTemplatesTest : public ::testing::Test {
protected:
    // Each call writes to the same path, so the cached document is dropped after loading;
    // otherwise a second call in one test could be answered from the first text. The template is
    // read after the clear, so its values must not depend on the cached document.
    std::shared_ptr<FxTemplate> loadFx(const std::string& text) {
        files_.Put(kFxPath, text);
        std::shared_ptr<FxTemplate> fx = FxTemplate::Create("spark");
        fx->Load(kFxPath);
        ClearXmlDocumentCache();
        return fx;
    }

    // Put takes plain text, while the files map takes bytes exactly as they are to be read. The
    // damage test needs the second way.
    gametest::InstalledEncipheredFiles files_;
};

TEST_F(FxTemplatesTest, AttributesAndSoundsOfAnEnciphered) {
    const std::shared_ptr<FxTemplate> fx = loadFx(
        fxFile(R"(<attributes duration="1500" usesParentTransforms="1" completeAnimationBeforeRemoval="1"
                              renderPass="2" visibilityLevel="0.25"/>)",
               R"(<sounds itemStart="EVT_START" itemEnd="EVT_END" Eat="EVT_CAPITAL"/>)"));
    // No model is named in the XML: the path is the folder of info.xml plus "spark.bdae".
    EXPECT_EQ("3D/fx/spark/spark.bdae", fx->GetModelPath());
    EXPECT_EQ(1500, fx->GetDuration());
    EXPECT_TRUE(fx->UsesParentTransforms());
    EXPECT_TRUE(fx->CompleteAnimationBeforeRemoval());
    EXPECT_EQ(2, fx->GetRenderPass());
    EXPECT_FLOAT_EQ(0.25f, fx->GetVisibilityLevel());
    // Sound attributes are looked up by key, not by name: itemStart lands at 8 and itemEnd at 9.
    EXPECT_EQ("EVT_START", fx->GetSoundName(8));
    EXPECT_EQ("EVT_END", fx->GetSoundName(9));
    EXPECT_EQ(2u, fx->GetSoundNames().size()) << "a capitalised name has no key";
}

TEST_F(FxTemplatesTest, VisibilityLevelsAreClampedToZeroToOne) {
    struct Case {
        const char* attribute;
        float level;
    };
    // 1.5 comes down to 1 and -0.2 up to 0, while 0.5 passes unchanged. The empty attribute leaves
    // visibilityLevel out altogether, which must give 0 and not full visibility.
    for (const Case& c : {Case{R"(visibilityLevel="1.5")", 1.0f}, Case{R"(visibilityLevel="-0.2")", 0.0f},
                          Case{"", 0.0f}, Case{R"(visibilityLevel="0.5")", 0.5f}}) {
        // The other four attributes are present in every round, so only the visibility level
        // differs between cases.
        const std::shared_ptr<FxTemplate> fx = loadFx(
            fxFile(std::string(
                       R"(<attributes duration="1" usesParentTransforms="0" completeAnimationBeforeRemoval="0"
                                         renderPass="0" )") +
                   c.attribute + "/>"));
        EXPECT_FLOAT_EQ(c.level, fx->GetVisibilityLevel()) << c.attribute;
    }
}

TEST_F(FxTemplatesTest, MissingAttributesKeepTheDefaults) {
    // The first round has no attributes element at all; the second has one that gives only
    // renderPass. A missing element and a missing single attribute must end in the same defaults.
    for (const std::string& attributes : {std::string(), std::string(R"(<attributes renderPass="1"/>)")}) {
        const std::shared_ptr<FxTemplate> fx = loadFx(fxFile(attributes));
        EXPECT_EQ(0, fx->GetDuration()) << attributes;
        EXPECT_FALSE(fx->UsesParentTransforms());
        EXPECT_FALSE(fx->CompleteAnimationBeforeRemoval());
        // The 1 in the second round proves that the element was read, so the other defaults there
        // do not come from a failed load.
        EXPECT_EQ(attributes.empty() ? 0 : 1, fx->GetRenderPass());
        EXPECT_EQ(0.0f, fx->GetVisibilityLevel());
        EXPECT_TRUE(fx->GetSoundNames().empty());
    }
}

// Cut files, a file of another key, and a missing one read as no file: the defaults, no crash.
TEST_F(FxTemplatesTest, DamagedFilesGiveTheDefaults) {
    // Every value here differs from its default, so a field taken over from a damaged file would
    // show up as 700, 1 or 0.5 instead of 0.
    const std::string good =
        fxFile(R"(<attributes duration="700" usesParentTransforms="1" completeAnimationBeforeRemoval="1"
                              renderPass="1" visibilityLevel="0.5"/>)");
    std::vector<uint8_t> whole = EncipherText(good, DataFileKey());
    // In order of the index printed on failure: the first half of the bytes, the first three
    // bytes, no bytes, and the complete text enciphered with the save key instead of the data file
    // key.
    const std::vector<std::vector<uint8_t>> damaged = {
        std::vector<uint8_t>(whole.begin(), whole.begin() + whole.size() / 2),
        std::vector<uint8_t>(whole.begin(), whole.begin() + 3),
        std::vector<uint8_t>(),
        EncipherText(good, SaveKey()),
    };
    for (size_t i = 0; i < damaged.size(); ++i) {
        files_.files[kFxPath] = damaged[i];
        std::shared_ptr<FxTemplate> fx = FxTemplate::Create("spark");
        fx->Load(kFxPath);
        ClearXmlDocumentCache();
        EXPECT_EQ(0, fx->GetDuration()) << i;
        EXPECT_EQ(0, fx->GetRenderPass()) << i;
        EXPECT_EQ(0.0f, fx->GetVisibilityLevel()) << i;
    }
    // Nothing was put at this path, so this is the missing file. The model path still comes out
    // right because it needs nothing from the file's content.
    std::shared_ptr<StaticDecorTemplate> decor = StaticDecorTemplate::Create("rock");
    decor->Load("3D/staticDecors/rock/info.xml");
    EXPECT_TRUE(decor->GetEffects().empty());
    EXPECT_EQ("3D/staticDecors/rock/rock.bdae", decor->GetModelPath());
}

TEST_F(FxTemplatesTest, AStaticDecorReadsItsEffectsOrHasNone) {
    // The tree's first list mixes two fx entries with a child of another kind, and a second
    // effects list follows. Only "leaves" and "glow" may come through, in that order.
    files_.Put("3D/staticDecors/tree/info.xml", R"(<decor>
        <description guid="d1" name="tree" type="static_decor"/>
        <effects><fx guid="leaves" node="Crown" y="2"/><staticDecor guid="x"/><fx guid="glow"/></effects>
        <effects><fx guid="later"/></effects>
    </decor>)");
    files_.Put("3D/staticDecors/bush/info.xml",
               R"(<decor><description guid="d2" name="bush" type="static_decor"/></decor>)");
    const std::shared_ptr<StaticDecorTemplate> tree = StaticDecorTemplate::Create("tree");
    tree->Load("3D/staticDecors/tree/info.xml");
    EXPECT_EQ("3D/staticDecors/tree/tree.bdae", tree->GetModelPath());
    ASSERT_EQ(2u, tree->GetEffects().size()) << "the first list only, other children skipped";
    EXPECT_EQ("leaves", tree->GetEffects()[0].templateName);
    EXPECT_EQ("Crown", tree->GetEffects()[0].nodeName);
    // The entry gives only y, so x and z fall back to 0.
    EXPECT_EQ(lumora::core::vector3df(0, 2, 0), tree->GetEffects()[0].position);
    EXPECT_EQ("glow", tree->GetEffects()[1].templateName);
    EXPECT_EQ("", tree->GetEffects()[1].nodeName);

    const std::shared_ptr<StaticDecorTemplate> bush = StaticDecorTemplate::Create("bush");
    bush->Load("3D/staticDecors/bush/info.xml");
    EXPECT_TRUE(bush->GetEffects().empty());
    EXPECT_EQ("3D/staticDecors/bush/bush.bdae", bush->GetModelPath());
    // CreateEmpty returns another template that carries the type this one was created with.
    EXPECT_EQ("bush", bush->CreateEmpty()->GetType());
}

TEST(PlacementListTest, EntriesAppendInOrderWithTheirGivenParts) {
    ticpp::Document document;
    document.Parse(R"(<effects>
        <fx guid="smoke puff" node="chimney" y="1.5"/>
        <other guid="skipped"/>
        <fx guid="glow"/>
        <fx node="n" x="1" y="2" z="3"/>
    </effects>)");
    // With false, ticpp returns null for a missing child instead of throwing, hence the assertion
    // before the pointer is used.
    const ticpp::Element* effects = document.FirstChildElement(false);
    ASSERT_NE(effects, nullptr);
    // The list starts with one entry, so appending gives 1 + 3 = 4 while a reader that cleared it
    // would give 3. The "other" element adds nothing.
    std::vector<Placement> list = {{"kept", "", {}}};
    TemplateXmlReader::ReadPlacementList(*effects, list, "fx");
    ASSERT_EQ(4u, list.size()) << "appended, not cleared";
    EXPECT_EQ("kept", list[0].templateName);
    EXPECT_EQ("smoke", list[1].templateName) << "the guid ends at its first blank";
    EXPECT_EQ("chimney", list[1].nodeName);
    EXPECT_EQ(lumora::core::vector3df(0, 1.5f, 0), list[1].position);
    EXPECT_EQ("glow", list[2].templateName);
    EXPECT_EQ("", list[2].nodeName);
    EXPECT_EQ(lumora::core::vector3df(0, 0, 0), list[2].position);
    EXPECT_EQ("", list[3].templateName) << "a missing guid is empty";
    EXPECT_EQ(lumora::core::vector3df(1, 2, 3), list[3].position);
}

TEST(SoundNamesTest, KnownNamesByKeyFirstNameOfAKeyStays) {
    ticpp::Document document;
    document.Parse(R"(<sounds eat="EVT_EAT" attack="EVT_ATTACK" needStart="X" Eat="Y" ko=""/>)");
    const ticpp::Element* sounds = document.FirstChildElement(false);
    ASSERT_NE(sounds, nullptr);
    const std::map<int32_t, std::string> names = TemplateXmlReader().ReadSoundNames(*sounds);
    // attack, eat and ko have the keys 15, 17 and 20. needStart and the capitalised Eat leave no
    // entry, while ko keeps its entry although its value is empty.
    EXPECT_EQ((std::map<int32_t, std::string>{{15, "EVT_ATTACK"}, {17, "EVT_EAT"}, {20, ""}}), names);

    FxTemplate target("spark");
    // Key 15 is taken before the names are applied, so EVT_ATTACK is dropped there, while the free
    // key 17 still receives EVT_EAT.
    target.AddSoundName(15, "FIRST");
    TemplateXmlReader().ApplySoundNames(*sounds, target);
    EXPECT_EQ("FIRST", target.GetSoundName(15));
    EXPECT_EQ("EVT_EAT", target.GetSoundName(17));
}

} // namespace
