/*
 * Checks what a projectile template takes from its XML file and when loading counts as usable.
 * Each test hands the fixture the inner part of a projectile element; the fixture wraps it, stores
 * it under one fixed path, loads a new template and reports Load's result through an optional
 * flag. All tests share that path, so the document cache is emptied after each load.
 */
#include "game/data/templates/ProjectileTemplate.h"
#include "support/EncipheredFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr char kProjectileTemplatePath[] = "3D/projectiles/fireball/info.xml";

class ProjectileTemplateTest : public ::testing::Test {
protected:
    std::shared_ptr<ProjectileTemplate> load(const std::string& body, bool* usable = nullptr) {
        files_.Put(kProjectileTemplatePath,
                   R"(<projectile><description guid="p1" name="fireball" type="projectile"/>)" + body +
                       "</projectile>");
        std::shared_ptr<ProjectileTemplate> projectile = ProjectileTemplate::Create("fireball");
        const bool loaded = projectile->Load(kProjectileTemplatePath);
        if (usable) *usable = loaded;
        // Without this, a later load of the same path could be answered from the earlier document.
        ClearXmlDocumentCache();
        return projectile;
    }

    gametest::InstalledEncipheredFiles files_;
};

TEST_F(ProjectileTemplateTest, FlightSoundsAndEffects) {
    // Starts as the opposite of the expected result, so the check also proves that the flag was
    // written.
    bool usable = false;
    const std::shared_ptr<ProjectileTemplate> projectile =
        load(R"(<attributes horizontalSpeed="4" gravity="9.8"/><sounds attack="EVT_HIT"/>
                <effects><fx guid="trail" node="tail" z="2"/></effects>)",
             &usable);
    EXPECT_TRUE(usable);
    // The XML names no model; the path is the info file's folder with fireball.bdae in it.
    EXPECT_EQ("3D/projectiles/fireball/fireball.bdae", projectile->GetModelPath());
    EXPECT_FLOAT_EQ(4.0f, projectile->GetHorizontalSpeed());
    EXPECT_FLOAT_EQ(9.8f, projectile->GetGravity());
    EXPECT_EQ("EVT_HIT", projectile->GetSoundName(15));
    ASSERT_EQ(1u, projectile->GetEffects().size());
    EXPECT_EQ("trail", projectile->GetEffects()[0].templateName);
    EXPECT_EQ("tail", projectile->GetEffects()[0].nodeName);

    // A copy keeps the type and the flight values, but not the effects or sounds that came from
    // the file.
    const std::shared_ptr<ProjectileTemplate> copy = projectile->CreateCopy();
    EXPECT_EQ("fireball", copy->GetType());
    EXPECT_FLOAT_EQ(4.0f, copy->GetHorizontalSpeed());
    EXPECT_FLOAT_EQ(9.8f, copy->GetGravity());
    EXPECT_TRUE(copy->GetEffects().empty());
    EXPECT_TRUE(copy->GetSoundNames().empty());
    EXPECT_EQ("", copy->GetModelPath());
}

TEST_F(ProjectileTemplateTest, MissingOrHugeAttributesKeepZero) {
    bool usable = false;
    // 1e999 is beyond the range of a float and even of a double; it has to end as 0, not as
    // infinity. The attributes element is present, so the template still counts as usable.
    const std::shared_ptr<ProjectileTemplate> projectile = load(R"(<attributes gravity="1e999"/>)", &usable);
    EXPECT_TRUE(usable);
    EXPECT_EQ(0.0f, projectile->GetHorizontalSpeed());
    EXPECT_EQ(0.0f, projectile->GetGravity());
    EXPECT_TRUE(projectile->GetEffects().empty());
}

TEST_F(ProjectileTemplateTest, NoAttributesOrNoFileIsNotUsable) {
    bool usable = true;
    // The only attributes element sits inside effects, so a search through all descendants would
    // wrongly find it.
    load(R"(<sounds attack="x"/><effects><attributes gravity="1"/></effects>)", &usable);
    EXPECT_FALSE(usable) << "only the root's own attributes count";
    files_.Put(kProjectileTemplatePath, "");
    EXPECT_FALSE(ProjectileTemplate::Create("fireball")->Load(kProjectileTemplatePath));
}

} // namespace
