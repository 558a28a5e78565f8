/*
 * Fills a monster template from its info.xml and answers the questions that depend on a life stage
 * or on the constants table. Load derives the model paths from the file's folder and the type,
 * loads three animation sets, then hands the template to a reader that, as a friend, writes
 * straight into its private fields. Stats are read by life stage but written by adult form, two
 * numberings that differ by one. The constants table must be filled before Load and before the
 * attack speed and price getters are used.
 */
#include "game/monsters/MonsterTemplate.h"

#include "core/constants/ConstantsTable.h"
#include "core/memory/GameNew.h"
#include "game/data/templates/TemplateXmlReader.h"
#include "game/monsters/AdultAnimationSet.h"
#include "game/monsters/BabyAnimationSet.h"
#include "game/monsters/EggAnimationSet.h"

#include "TiCPP/ticpp.h"

namespace {

constexpr char kModelExtension[] = ".bdae";
constexpr char kBabyModelPrefix[] = "baby/baby_";
constexpr char kEggModelPath[] = "./3D/misc/egg/egg.bdae";
constexpr char kAnimationFolder[] = "anims/";
constexpr float kFullPercent = 100.0f;

int32_t constantInt(ConstantId id) {
    return ConstantsTable::GetInstance().Get(id).GetInt();
}

} // namespace

// A lower rate gives a higher speed. With a highest rate of 10, rate 3 gives 10 + 1 - 3 = 8 and
// rate 10 gives 1; the + 1 keeps the slowest rate apart from the 0 that stands for rate 0.
int32_t MonsterStats::GetAttackSpeed() const {
    if (attackRate == 0) return 0;
    return constantInt(ConstantId::AttackRateMax) + 1 - attackRate;
}

float MonsterStats::GetAttackSpeedPercent() const {
    if (attackRate == 0) return 0.0f;
    const float highest = static_cast<float>(constantInt(ConstantId::AttackRateMax));
    const float lowest = static_cast<float>(constantInt(ConstantId::AttackRateMin));
    // Both ends of the range count, hence the + 1 in the divisor. With rates 1 to 10 a step is 100
    // / 10 = 10 percent, so rate 3 gives 10 * (11 - 3) = 80 and rate 1 gives 100. Nothing clamps a
    // rate outside the range.
    return kFullPercent / (highest - lowest + 1.0f) * (highest + 1.0f - static_cast<float>(attackRate));
}

// Fills a monster template from the elements of its info.xml.
class MonsterTemplateReader : public TemplateXmlReader {
public:
    MonsterTemplateReader(std::string path, MonsterTemplate& target)
        : path_(std::move(path)), target_(target) {}

    void Read() {
        const ticpp::Element* root = LoadRoot(path_);
        if (!root) return;
        // The false argument makes a lookup return null for an absent element instead of throwing,
        // so each section is optional on its own.
        if (const ticpp::Element* skin = root->FirstChildElement("skinnedMesh", false)) {
            TemplateXmlReader::ReadIfPresent(*skin, "evolution12share", target_.evolution12share_);
            TemplateXmlReader::ReadIfPresent(*skin, "evolution13share", target_.evolution13share_);
            TemplateXmlReader::ReadIfPresent(*skin, "evolution23share", target_.evolution23share_);
        }
        if (const ticpp::Element* stats = root->FirstChildElement("stats", false)) {
            readEvolution(*stats, "evo1", target_.evo1_);
            readEvolution(*stats, "evo2", target_.evo2_);
            readEvolution(*stats, "evo3", target_.evo3_);
        }
        if (const ticpp::Element* sounds = root->FirstChildElement("sounds", false))
            ApplySoundNames(*sounds, target_);
        if (const ticpp::Element* ui = root->FirstChildElement("UI", false)) {
            TemplateXmlReader::ReadIfPresent(*ui, "careModeHorizontalOffset",
                                             target_.careModeHorizontalOffset_);
            TemplateXmlReader::ReadIfPresent(*ui, "zoomModeHorizontalOffset",
                                             target_.zoomModeHorizontalOffset_);
        }
        if (const ticpp::Element* icons = root->FirstChildElement("icons", false)) {
            // Unlike the values read with ReadIfPresent, both icons are assigned as soon as the
            // element exists, replacing what they held.
            target_.adultIcon_ = icons->GetAttribute("adult");
            target_.babyIcon_ = icons->GetAttribute("baby");
        }
    }

private:
    // A form lacking one of its required children keeps its stats as they were.
    static void readEvolution(const ticpp::Element& stats, const char* name, MonsterStats& target) {
        const ticpp::Element* evolution = stats.FirstChildElement(name, false);
        if (!evolution) return;
        const ticpp::Element* hp = evolution->FirstChildElement("hp", false);
        const ticpp::Element* damage = evolution->FirstChildElement("damage", false);
        const ticpp::Element* rate = evolution->FirstChildElement("attackRate", false);
        if (!hp || !damage || !rate) return;
        TemplateXmlReader::ReadIfPresent(*hp, "value", target.hp);
        TemplateXmlReader::ReadIfPresent(*damage, "min", target.damageMin);
        TemplateXmlReader::ReadIfPresent(*damage, "max", target.damageMax);
        TemplateXmlReader::ReadIfPresent(*rate, "value", target.attackRate);
        const ticpp::Element* projectile = evolution->FirstChildElement("projectile", false);
        // Written in both cases, so a form without a projectile element also drops an id it held
        // before.
        target.hasProjectile = projectile != nullptr;
        target.projectileId = projectile ? projectile->GetAttribute("guid") : std::string();
    }

    std::string path_;
    MonsterTemplate& target_;
};

std::shared_ptr<MonsterTemplate> MonsterTemplate::Create(const std::string& type) {
    return std::shared_ptr<MonsterTemplate>(GAME_NEW MonsterTemplate(type));
}

void MonsterTemplate::Load(const std::string& infoPath) {
    const std::string folder = InfoFolder(infoPath);
    // The folder has to end with its separator, as names are appended directly: folder "a/" and
    // type "b" give "a/b.bdae" and "a/baby/baby_b.bdae". The egg's model is the same for every
    // type.
    adultModelPath_ = folder + GetType() + kModelExtension;
    SetModelPath(adultModelPath_);
    babyModelPath_ = folder + kBabyModelPrefix + GetType() + kModelExtension;
    eggModelPath_ = kEggModelPath;
    // Each Load makes new sets, so a holder of an earlier set keeps that one unchanged.
    adultAnimations_ = std::make_shared<AdultAnimationSet>();
    babyAnimations_ = std::make_shared<BabyAnimationSet>();
    eggAnimations_ = std::make_shared<EggAnimationSet>();
    adultAnimations_->Load(infoPath);
    babyAnimations_->Load(infoPath);
    eggAnimations_->Load(infoPath);
    adultAnimationFolder_ = folder + kAnimationFolder;
    MonsterTemplateReader(infoPath, *this).Read();
    eggIcon_ = ConstantsTable::GetInstance().Get(ConstantId::EggIcon).GetString();
}

// Takes a life stage, so 3 means ADULT_2 and yields evo2_. The egg, the baby and any unknown stage
// fall back to the first adult form. The result is a copy; changing it leaves the template as it
// was.
MonsterStats MonsterTemplate::GetStats(int32_t stage) const {
    if (stage == ADULT_3) return evo3_;
    if (stage == ADULT_2) return evo2_;
    return evo1_;
}

// Takes a form number, not a stage: 3 yields evo3_ here but evo2_ in GetStats. Any other number
// than 2 or 3 reaches the first form.
MonsterStats& MonsterTemplate::GetMutableStats(int32_t form) {
    if (form == 3) return evo3_;
    if (form == 2) return evo2_;
    return evo1_;
}

const std::string& MonsterTemplate::GetIcon(int32_t stage) const {
    if (stage == EGG) return eggIcon_;
    if (stage == BABY) return babyIcon_;
    return adultIcon_;
}

// The casts keep the fraction: 500 experience over a divisor of 200 gives 2.5. Not const, because
// the lookup inserts 0 for a stage whose experience was never set, which makes the factor 0.
float MonsterTemplate::GetPriceFactor() {
    return static_cast<float>(stageExperience_[ADULT_3]) /
           static_cast<float>(constantInt(ConstantId::MiniStorePriceDivisor));
}
