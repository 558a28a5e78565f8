/*
 * Loads small info.xml texts through MonsterTemplate and checks what its getters answer: model
 * paths cut from the file's own path, stats chosen by stage, icons, sounds and offsets. The
 * fixture puts each text under a path, creates a template and loads it, so no test touches the
 * real data. Other tests set constants to check the attack speed and the price factor, and the
 * last one feeds broken texts.
 */
#include "game/monsters/MonsterTemplate.h"
#include "support/EncipheredFiles.h"
#include "support/game/ConstantsScope.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr char kDrakePath[] = "data/3D/monsters/drake/info.xml";

// Writes one form of the stats with damage 2 to 5 and attack rate 3 fixed, so forms differ just in
// health and in whatever extra puts before the closing tag.
std::string evolution(const char* name, const char* hp, const char* extra = "") {
    return std::string("<") + name + R"(><hp value=")" + hp +
           R"("/><damage min="2" max="5"/><attackRate value="3"/>)" + extra + "</" + name + ">";
}

// The values differ from form to form, health 100, 200 and 300 with a projectile in the second
// alone, so a number read from the wrong form shows in the stage test.
const std::string kDrakeFile =
    R"(<character><description guid="drake01" name="drake" type="character"/>
       <skinnedMesh evolution12share="1" evolution13share="0" evolution23share="1"/>
       <stats>)" +
    evolution("evo1", "100") + evolution("evo2", "200", R"(<projectile guid="fireball"/>)") +
    evolution("evo3", "300") + R"(</stats>
       <sounds hurt="EVT_HURT"/>
       <UI careModeHorizontalOffset="0.25" zoomModeHorizontalOffset="-1.5"/>
       <icons adult="icon_drake" baby="icon_baby_drake"/>
    </character>)";

class MonsterTemplateTest : public ::testing::Test {
protected:
    // The text must be in place before Load asks for it. The document cache is emptied afterwards
    // because tests load different texts under the same path, and a kept document would answer for
    // the next one.
    std::shared_ptr<MonsterTemplate> load(const std::string& text, const std::string& path = kDrakePath) {
        files_.Put(path, text);
        std::shared_ptr<MonsterTemplate> monster = MonsterTemplate::Create("drake");
        monster->Load(path);
        ClearXmlDocumentCache();
        return monster;
    }

    gametest::ConstantsScope constants_{ConstantId::AttackRateMax};
    gametest::InstalledEncipheredFiles files_;
};

TEST_F(MonsterTemplateTest, ModelPathsAndAnimationFolderOfTheDrake) {
    const std::shared_ptr<MonsterTemplate> drake = load(kDrakeFile);
    EXPECT_EQ("data/3D/monsters/drake/drake.bdae", drake->GetAdultModelPath());
    EXPECT_EQ("data/3D/monsters/drake/baby/baby_drake.bdae", drake->GetBabyModelPath());
    EXPECT_EQ("./3D/misc/egg/egg.bdae", drake->GetEggModelPath());
    EXPECT_EQ("data/3D/monsters/drake/anims/", drake->GetAdultAnimationFolder());
    EXPECT_STREQ("./3D/misc/egg/anims/", drake->GetEggAnimationFolder());
    EXPECT_STREQ("./3D/charactersBabyAnims/idle_egg.bdae", drake->GetEggIdleAnimationPath());
    EXPECT_STREQ("./3D/charactersBabyAnims/", drake->GetBabyAnimationFolder());
}

TEST_F(MonsterTemplateTest, TheLastInfoXmlOfThePathEndsTheFolder) {
    // The folder's own name contains info.xml here. Cutting at the first match would leave
    // "data/", while the expected folder is "data/info.xml/drake/".
    const std::shared_ptr<MonsterTemplate> drake = load(kDrakeFile, "data/info.xml/drake/info.xml");
    EXPECT_EQ("data/info.xml/drake/drake.bdae", drake->GetAdultModelPath());
}

TEST_F(MonsterTemplateTest, EveryElementOfTheFile) {
    const std::shared_ptr<MonsterTemplate> drake = load(kDrakeFile);
    EXPECT_TRUE(drake->GetEvolution12Share());
    EXPECT_FALSE(drake->GetEvolution13Share());
    EXPECT_TRUE(drake->GetEvolution23Share());
    struct Case {
        int32_t stage;
        float hp;
        bool projectile;
    };
    // Stage 2 reads evo1, stage 3 evo2 and stage 4 evo3. Stages 0, 1 and 5 have no form of their
    // own and get evo1's health of 100.
    for (const Case& c : {Case{0, 100, false}, Case{1, 100, false}, Case{2, 100, false}, Case{3, 200, true},
                          Case{4, 300, false}, Case{5, 100, false}}) {
        const MonsterStats stats = drake->GetStats(c.stage);
        EXPECT_EQ(c.hp, stats.hp) << c.stage;
        EXPECT_EQ(2.0f, stats.damageMin);
        EXPECT_EQ(5.0f, stats.damageMax);
        EXPECT_EQ(3, stats.attackRate);
        // The file gives no resistance, so 1 is the value the stats hold without one.
        EXPECT_EQ(1.0f, stats.resistance);
        EXPECT_EQ(c.projectile, stats.hasProjectile) << c.stage;
        EXPECT_EQ(c.projectile ? "fireball" : "", stats.projectileId) << c.stage;
    }
    EXPECT_EQ("EVT_HURT", drake->GetSoundName(19));
    EXPECT_FLOAT_EQ(0.25f, drake->GetCareModeHorizontalOffset());
    EXPECT_FLOAT_EQ(-1.5f, drake->GetZoomModeHorizontalOffset());
    // Stage 1 takes the baby icon; stages 2 and 4 share the adult one.
    EXPECT_EQ("icon_baby_drake", drake->GetIcon(1));
    EXPECT_EQ("icon_drake", drake->GetIcon(2));
    EXPECT_EQ("icon_drake", drake->GetIcon(4));
}

TEST_F(MonsterTemplateTest, AttackSpeedsOverTheRangeOfRates) {
    constants_.setInt(ConstantId::AttackRateMin, 1);
    constants_.setInt(ConstantId::AttackRateMax, 10);
    struct Case {
        int32_t rate;
        int32_t speed;
        float percent;
    };
    // Speed runs against the rate: between the bounds 1 and 10, rate 10 gives 1 + 10 - 10 = 1 and
    // rate 1 gives 10, and the percent is that speed out of 10. Rate 0 lies under the range and
    // gives 0, not 11.
    for (const Case& c : {Case{10, 1, 10.0f}, Case{1, 10, 100.0f}, Case{0, 0, 0.0f}}) {
        MonsterStats stats;
        stats.attackRate = c.rate;
        EXPECT_EQ(c.speed, stats.GetAttackSpeed()) << c.rate;
        EXPECT_FLOAT_EQ(c.percent, stats.GetAttackSpeedPercent()) << c.rate;
    }
}

TEST_F(MonsterTemplateTest, StageGettersInsertZeroAndThePriceFactorDividesTheLastStage) {
    const std::shared_ptr<MonsterTemplate> drake = MonsterTemplate::Create("drake");
    // Nothing has been set for these stages yet, so the getters must answer zero instead of
    // failing.
    EXPECT_EQ(0, drake->GetStageExperience(2));
    EXPECT_EQ(0.0f, drake->GetNeedInterval(1));
    drake->SetStageExperience(4, 300);
    constants_.setInt(ConstantId::MiniStorePriceDivisor, 200);
    // The experience of stage 4 over the divisor: 300 / 200 = 1.5.
    EXPECT_FLOAT_EQ(1.5f, drake->GetPriceFactor());
}

TEST_F(MonsterTemplateTest, MissingElementsAndDamagedFormsKeepTheConstructedValues) {
    // The first form has health 50 but no damage or attack rate, so its 50 must not appear in the
    // stats. The second form is complete, but its health is too large for a float.
    const std::string damaged = R"(<character><stats><evo1><hp value="50"/></evo1>)" +
                                evolution("evo2", "1e999") + R"(</stats><icons/></character>)";
    for (const std::string& text :
         {std::string("<character/>"), std::string("<character><stats>"), damaged, std::string()}) {
        const std::shared_ptr<MonsterTemplate> drake = load(text);
        EXPECT_FALSE(drake->GetEvolution12Share()) << text;
        EXPECT_EQ(0.0f, drake->GetStats(2).hp) << "a form lacking a child is skipped";
        EXPECT_EQ(0.0f, drake->GetStats(3).hp) << "an out-of-range number reads as 0";
        EXPECT_EQ(0.0f, drake->GetCareModeHorizontalOffset());
        EXPECT_EQ("", drake->GetIcon(2));
        // The model path comes from the file's path and the template, so it holds even when the
        // text cannot be parsed.
        EXPECT_EQ("data/3D/monsters/drake/drake.bdae", drake->GetAdultModelPath());
    }
}

} // namespace
