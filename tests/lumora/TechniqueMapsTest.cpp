/*
 * Feeds small XML documents to readTechniqueMaps and checks which technique a material then draws
 * with. A document's maps, groups and rules end up in the renderer manager of a recording driver,
 * which the fixture has filled with two renderers beforehand. Two values pick the table a material
 * consults: the map id active on the driver and the material's own slot, which is a group id. The
 * tests therefore read a document, activate a map by name and compare the technique indices that
 * getTechnique answers.
 */
#include "lumora/video/material/TechniqueMapsReader.h"

#include "EngineEnvironment.h"
#include "lumora/io/MemoryReadFile.h"
#include "lumora/video/material/MaterialRendererManager.h"
#include "support/CapturingLogger.h"
#include "support/MaterialFixtures.h"
#include "support/PeakMemory.h"
#include "support/RecordingVideoDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;
using Entry = testsupport::CapturingLogger::Entry;

// The numbers the tests compare are technique indices in the order the names are added: Plain is
// 0, Fog is 1 and Wave, which only water has, is 2. An unmapped water therefore draws {0, 1, 2}
// and an unmapped rock {0, 1}.
class TechniqueMapsTest : public lumoratest::EngineTest {
protected:
    // Technique names are interned: the renderers come once the engine runs.
    void SetUp() override {
        EngineTest::SetUp();
        water = addRenderer("water", {"Plain", "Fog", "Wave"});
        rock = addRenderer("rock", {"Plain", "Fog"});
    }

    // The techniques share one shader and have a single pass, since the tests look at indices and
    // not at drawing. The id returned is what material() and drawnWith() take.
    uint16_t addRenderer(const char* name, std::vector<const char*> techniques) {
        testsupport::RendererBuilder builder;
        for (const char* technique : techniques)
            builder.technique(technique).pass(shader);
        return manager().addRenderer(builder.build(&driver, name));
    }

    CMaterialRendererManager& manager() { return driver.getMaterialRendererManager(); }

    // The technique given is the material's own one; getTechnique() may answer another while a map
    // is active. The slot is the id of a technique group, with 0 for the default group.
    boost::intrusive_ptr<CMaterial> material(uint16_t renderer, uint8_t technique, uint8_t slot = 0) {
        boost::intrusive_ptr<CMaterial> made =
            CMaterial::allocate(manager().getRenderer(renderer), nullptr, technique);
        made->setTechniqueMapSlot(slot);
        return made;
    }

    // The result says whether the document was accepted as a whole: errors in single elements are
    // logged and still give true. The characters belong to xml, which lives until the read has
    // returned.
    bool read(const std::string& xml) {
        const boost::intrusive_ptr<io::CMemoryReadFile> file(
            new io::CMemoryReadFile(xml.data(), int32_t(xml.size()), "maps.xml", false));
        return readTechniqueMaps(&driver, file.get(), false);
    }

    // Activates the map and answers the techniques drawn for each own technique of the material.
    std::vector<int> drawnWith(const char* map, uint16_t renderer, uint8_t slot = 0) {
        // The map stays active after the call, so a test that wants plain techniques afterwards
        // has to set another id. A name that is not known gives -1, which means no map, so a
        // misspelt name shows up as unchanged techniques and not as an error.
        driver.setTechniqueMap(manager().getTechniqueMapID(map, ETMK_MAP));
        std::vector<int> drawn;
        for (uint8_t t = 0; t < manager().getRenderer(renderer)->getTechniqueCount(); ++t)
            drawn.push_back(material(renderer, t, slot)->getTechnique());
        return drawn;
    }

    // Declared before shader because the shader's initialiser takes this driver's address. Members
    // are destroyed in reverse order, so the shader reference is also released while the driver
    // still exists.
    testsupport::RecordingVideoDriver driver;
    boost::intrusive_ptr<IShader> shader{new testsupport::ShaderDouble(1, "flat", &driver)};
    uint16_t water = 0;
    uint16_t rock = 0;
};

TEST_F(TechniqueMapsTest, AWildcardFromRedirectsEveryTechniqueOnlyWhileTheMapIsActive) {
    ASSERT_TRUE(read("<?xml version=\"1.0\"?>\n<LUMORATECHNIQUEMAPS>"
                     "<map id=\"FOG\"><group ref=\"default\"><renderer ref=\"water\">"
                     "<rule from=\"*\" to=\"Wave\"/>"
                     "</renderer></group></map></LUMORATECHNIQUEMAPS>"));
    // Maps and groups are numbered separately: the first map and the default group both have id 0,
    // and the kind passed tells them apart.
    EXPECT_EQ(manager().getTechniqueMapID("FOG", ETMK_MAP), 0);
    EXPECT_EQ(manager().getTechniqueMapID("default", ETMK_GROUP), 0);
    // The rule sends Plain, Fog and even Wave itself to index 2. Rock is not named by the rule and
    // keeps its own indices under the same map.
    EXPECT_EQ(drawnWith("FOG", water), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(drawnWith("FOG", rock), (std::vector<int>{0, 1}));
    driver.setTechniqueMap(-1);
    EXPECT_EQ(material(water, 1)->getTechnique(), 1);
    // A map id that was never read remaps nothing.
    driver.setTechniqueMap(7);
    EXPECT_EQ(material(water, 1)->getTechnique(), 1);
}

// Maps may hold groups and groups may hold maps; both nestings address the same table for a pair.
// An id met again reopens the earlier entry, so the second FOG and the second "far" take no new
// number. A url of "#water" finds the same renderer as a ref of "water".
TEST_F(TechniqueMapsTest, RulesApplyPerMapAndGroupAndLaterRulesWin) {
    ASSERT_TRUE(read("<LUMORATECHNIQUEMAPS>"
                     "<group id=\"far\"/>"
                     "<map id=\"FOG\"/><map id=\"CLEAR\"/>"
                     "<group id=\"far\"><map ref=\"FOG\"><renderer ref=\"rock\">"
                     "<rule from=\"Plain\" to=\"Fog\"/></renderer></map></group>"
                     "<map id=\"FOG\"><group ref=\"default\"><renderer url=\"#water\">"
                     "<rule from=\"Plain\" to=\"Fog\"/><rule from=\"Plain\" to=\"Wave\"/>"
                     "</renderer></group></map>"
                     "</LUMORATECHNIQUEMAPS>"));
    // FOG is 0 and CLEAR is 1 although FOG appears again after it. Group "far" is 1 because the
    // default group holds 0.
    EXPECT_EQ(manager().getTechniqueMapID("CLEAR", ETMK_MAP), 1);
    EXPECT_EQ(manager().getTechniqueMapID("far", ETMK_GROUP), 1);
    // Plain is first sent to Fog (1) and then to Wave (2), and the second rule replaces the first.
    // Fog and Wave have no rule and stay 1 and 2.
    EXPECT_EQ(drawnWith("FOG", water), (std::vector<int>{2, 1, 2}));
    EXPECT_EQ(drawnWith("FOG", rock), (std::vector<int>{0, 1}));      // the default group's table
    EXPECT_EQ(drawnWith("FOG", rock, 1), (std::vector<int>{1, 1}));   // the "far" group's table
    EXPECT_EQ(drawnWith("CLEAR", rock, 1), (std::vector<int>{0, 1})); // no table for the pair
    EXPECT_EQ(drawnWith("FOG", rock, 9), (std::vector<int>{0, 1}));   // no such group
}

// Group ids here are default 0, near 1 and far 2. The group wildcard covers the tables that FOG
// already has, which are the default group's, though the document does not name it, and that of
// "far", opened by the first FOG element.
TEST_F(TechniqueMapsTest, WildcardsReachEveryTableAndEveryRendererThatHasBothTechniques) {
    testsupport::CapturingLogger log;
    ASSERT_TRUE(read("<LUMORATECHNIQUEMAPS>"
                     "<group id=\"near\"/><group id=\"far\"/>"
                     "<map id=\"FOG\"><group ref=\"far\"/></map>"
                     "<map id=\"FOG\"><group ref=\"*\"><renderer ref=\"*\">"
                     "<rule from=\"Plain\" to=\"Wave\"/><rule from=\"Fog\" to=\"Plain\"/>"
                     "</renderer></group></map>"
                     "</LUMORATECHNIQUEMAPS>"));
    // With a wildcard renderer, one that lacks a technique of the rule is passed over silently. A
    // renderer named outright gets an error for the same lack, as the "unknown technique name"
    // case below shows.
    EXPECT_TRUE(log.entries.empty());
    // Only water has "Wave"; both have "Fog" and "Plain".
    EXPECT_EQ(drawnWith("FOG", water, 0), (std::vector<int>{2, 0, 2}));
    // Rules do not chain: Fog goes to Plain (0) and is not carried on to Wave by the rule for
    // Plain.
    EXPECT_EQ(drawnWith("FOG", water, 2), (std::vector<int>{2, 0, 2}));
    // The rule to Wave passes rock over, so Plain stays 0, while the rule from Fog to Plain does
    // apply and gives the second 0.
    EXPECT_EQ(drawnWith("FOG", rock, 2), (std::vector<int>{0, 0}));
    // "near" has no table in FOG: untouched.
    EXPECT_EQ(drawnWith("FOG", water, 1), (std::vector<int>{0, 1, 2}));
}

TEST_F(TechniqueMapsTest, ElementErrorsAreLoggedAndSkipTheElementOnly) {
    struct Case {
        const char* body;
        // The log level comes first, then the element's name, then the complaint.
        Entry expected;
    };
    // The first body fails because a rule needs both a map and a group around its renderer. A
    // default_group is misplaced once a map has been met, and the part of a url before '#' names
    // the effect file to look for.
    const Case cases[] = {
        {"<map id=\"FOG\"><renderer ref=\"water\"><rule from=\"Plain\" to=\"Fog\"/></renderer></map>",
         {3, "rule", "presence in wrong scope"}},
        {"<map/>", {3, "map", "missing id attribute"}},
        {"<map id=\"FOG\"><group ref=\"\"/></map>", {3, "group", "empty ref attribute"}},
        {"<map id=\"FOG\"><map id=\"X\"/></map>", {3, "map", "presence in wrong scope"}},
        {"<renderer ref=\"lava\"/>", {3, "renderer", "renderer not found:lava"}},
        {"<map id=\"FOG\"><group ref=\"default\"><renderer ref=\"water\"><rule from=\"Plain\"/>"
         "</renderer></group></map>",
         {3, "rule", "missing rule attribute:to"}},
        {"<map id=\"FOG\"><group ref=\"default\"><renderer ref=\"rock\"><rule from=\"Plain\" to=\"Wave\"/>"
         "</renderer></group></map>",
         {3, "rule", "unknown technique name:Wave in renderer rock"}},
        {"<map id=\"FOG\"/><default_group id=\"base\"/>", {3, "default_group", "misplaced default_group"}},
        {"<renderer url=\"missing.bdae#water2\"/>", {3, "renderer", "effect file not found:missing.bdae"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // A new logger for each case, or entries[0] would still be the first case's error.
        testsupport::CapturingLogger log;
        EXPECT_TRUE(read(std::string("<LUMORATECHNIQUEMAPS>") + c.body + "</LUMORATECHNIQUEMAPS>"));
        ASSERT_FALSE(log.entries.empty());
        // Only the first entry is compared, so an element may log further errors as a consequence.
        EXPECT_EQ(log.entries[0], c.expected);
    }
}

TEST_F(TechniqueMapsTest, ARendererWithoutUrlOrRefReportsBothMisses) {
    testsupport::CapturingLogger log;
    EXPECT_TRUE(read("<LUMORATECHNIQUEMAPS><renderer/></LUMORATECHNIQUEMAPS>"));
    // The missing ref is reported first and the lack of both attributes after it; comparing whole
    // vectors fixes the order and rules out a third entry.
    EXPECT_EQ(log.entries, (std::vector<Entry>{{3, "renderer", "missing ref attribute"},
                                               {3, "renderer", "missing url or ref attribute"}}));
}

TEST_F(TechniqueMapsTest, AFailedDefaultGroupStopsSkippingAtItsEndTag) {
    testsupport::CapturingLogger log;
    ASSERT_TRUE(read("<LUMORATECHNIQUEMAPS><default_group id=\"*\"></default_group>"
                     "<map id=\"FOG\"><group ref=\"default\"><renderer ref=\"rock\">"
                     "<rule from=\"Plain\" to=\"Fog\"/></renderer></group></map>"
                     "</LUMORATECHNIQUEMAPS>"));
    EXPECT_EQ(log.entries, (std::vector<Entry>{{3, "default_group", "wildcard not allowed"}}));
    // The map after the refused element is read as usual, and since the renaming failed, group 0
    // still answers to "default".
    EXPECT_EQ(drawnWith("FOG", rock), (std::vector<int>{1, 1}));
}

TEST_F(TechniqueMapsTest, ARenamedDefaultGroupIsGroupZero) {
    ASSERT_TRUE(read("<LUMORATECHNIQUEMAPS><default_group id=\"base\"/><map id=\"FOG\"/>"
                     "</LUMORATECHNIQUEMAPS>"));
    EXPECT_EQ(manager().getTechniqueMapID("base", ETMK_GROUP), 0);
    // The new name replaces the old one, so a document that renames the group can no longer reach
    // it as "default".
    EXPECT_EQ(manager().getTechniqueMapID("default", ETMK_GROUP), -1);
}

TEST_F(TechniqueMapsTest, DocumentsWithoutMapsOrRootChangeAccordingly) {
    ASSERT_TRUE(read("<LUMORATECHNIQUEMAPS><map id=\"FOG\"><group ref=\"default\"><renderer ref=\"rock\">"
                     "<rule from=\"Plain\" to=\"Fog\"/></renderer></group></map></LUMORATECHNIQUEMAPS>"));
    // Kept for comparison: each failed read below must leave both this active id and the table
    // behind it in place.
    const int32_t fog = manager().getTechniqueMapID("FOG", ETMK_MAP);
    driver.setTechniqueMap(fog);

    // No root element, or nothing at all: false, and the maps stay as they were.
    const std::pair<const char*, const char*> failures[] = {
        {"", "empty document"},
        {"<other><map id=\"X\"/></other>", "not a Lumora Technique Maps file"},
    };
    for (const auto& [text, message] : failures) {
        testsupport::CapturingLogger log;
        EXPECT_FALSE(read(text));
        EXPECT_EQ(log.entries, (std::vector<Entry>{{3, message, ""}}));
        EXPECT_EQ(driver.getTechniqueMap(), fog);
        // Own technique 0 still draws as 1, so the rule from Plain to Fog has survived the failed
        // read.
        EXPECT_EQ(material(rock, 0)->getTechnique(), 1);
    }

    // A document without maps leaves no maps, no groups and no active map.
    ASSERT_TRUE(read("<LUMORATECHNIQUEMAPS><group id=\"far\"/></LUMORATECHNIQUEMAPS>"));
    EXPECT_EQ(driver.getTechniqueMap(), -1);
    for (const char* name : {"FOG", "far", "default"})
        for (uint32_t kind : {ETMK_MAP, ETMK_GROUP})
            EXPECT_EQ(manager().getTechniqueMapID(name, kind), -1);
    // The earlier rule is gone too, because a successful read replaces what was there before and
    // does not add to it.
    EXPECT_EQ(material(rock, 0)->getTechnique(), 0);
}

TEST_F(TechniqueMapsTest, LateRenderersAndStrayTechniquesAreNeverRemapped) {
    ASSERT_TRUE(read("<LUMORATECHNIQUEMAPS><map id=\"FOG\"><group ref=\"default\"><renderer ref=\"*\">"
                     "<rule from=\"*\" to=\"Fog\"/></renderer></group></map></LUMORATECHNIQUEMAPS>"));
    const uint16_t late = addRenderer("late", {"Plain", "Fog"});
    // The wildcard covers the renderers known when the document is read. This one was added
    // afterwards, so it has no entries although the map is active.
    EXPECT_EQ(drawnWith("FOG", late), (std::vector<int>{0, 1}));
    // A technique past the renderer's count is not looked up, and draws the first technique.
    const boost::intrusive_ptr<CMaterial> stray = material(rock, 5);
    EXPECT_EQ(stray->getTechnique(), 5);
    EXPECT_EQ(stray->getEffectiveTechnique(), manager().getRenderer(rock)->getTechnique(0));
}

// 40,000 maps and 40,000 groups name 1.6 billion pairs; only the pairs the file gave tables take memory.
TEST_F(TechniqueMapsTest, ManyMapsAndGroupsKeepRowsOnlyForTheirTables) {
    constexpr int kNames = 40000;
    // 256 MiB. Even one byte for each of the 1.6 billion pairs would need about six times as much.
    constexpr uint64_t kMostGrowth = 256ull << 20;
    std::string xml = "<LUMORATECHNIQUEMAPS>";
    // Starts at 1 because the default group already holds id 0; this way group "g200" has id 200
    // and can be used as a slot directly.
    for (int i = 1; i < kNames; ++i)
        xml += "<group id=\"g" + std::to_string(i) + "\"/>";
    for (int i = 0; i < kNames; ++i)
        xml += "<map id=\"m" + std::to_string(i) + "\"/>";
    xml += "<group id=\"g200\"><map ref=\"m39999\"><renderer ref=\"rock\"><rule from=\"Plain\" to=\"Fog\"/>"
           "</renderer></map></group></LUMORATECHNIQUEMAPS>";
    // Taken after the document has been built, so its text does not count as growth. A peak cannot
    // fall, so the difference below is only what reading adds to the high-water mark.
    const uint64_t before = testsupport::peakResidentBytes();
    testsupport::CapturingLogger log;
    ASSERT_TRUE(read(xml));
    EXPECT_TRUE(log.entries.empty());
    EXPECT_LT(testsupport::peakResidentBytes() - before, kMostGrowth);
    EXPECT_EQ(manager().getTechniqueMapID("g39999", ETMK_GROUP), kNames - 1);
    // Slots are uint8_t, so group 200 is within reach of a material. The next two checks change
    // the group alone and then the map alone, and neither pair may pick up the rule.
    EXPECT_EQ(drawnWith("m39999", rock, 200), (std::vector<int>{1, 1}));
    EXPECT_EQ(drawnWith("m39999", rock, 201), (std::vector<int>{0, 1}));
    EXPECT_EQ(drawnWith("m39998", rock, 200), (std::vector<int>{0, 1}));
}

} // namespace
