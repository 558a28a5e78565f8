/*
 * Turns the "animations" element of an info.xml into alternatives in the target set's lists. Read
 * loads the root and picks one of two paths for each identifier: the listed children through
 * ReadIdles or ReadAttacks, or one default file. The entries go straight into the lists that
 * target_ hands out, so the set must outlive the reader.
 */
#include "game/monsters/AnimationsReader.h"

#include "core/constants/ConstantsTable.h"
#include "engine/anim/AnimationKeys.h"
#include "engine/anim/AnimationSet.h"

#include "TiCPP/ticpp.h"

namespace {

constexpr char kAnimationChild[] = "anim";
// Compared as an exact string in ReadAttacks; a match passes 0 where kLongJump passes 1.
constexpr char kShortJump[] = "short";
constexpr int32_t kLongJump = 1;

std::string constantText(ConstantId id) {
    return ConstantsTable::GetInstance().Get(id).GetString();
}

// Calls the visitor for each "anim" child of the element, in document order.
template <typename Visitor> void forEachAnimation(const ticpp::Element& parent, Visitor visit) {
    // The false argument makes the lookup return null instead of throwing, so a parent without
    // "anim" children just ends the loop before the first visit.
    for (const ticpp::Node* node = parent.FirstChild(kAnimationChild, false); node;
         node = node->NextSibling(kAnimationChild, false))
        if (const ticpp::Element* animation = node->ToElement()) visit(*animation);
}

} // namespace

void AnimationsReader::Read() {
    const ticpp::Element* root = LoadRoot(path_);
    // A file that did not load and a root without the element both end as null here and share the
    // fallback below.
    const ticpp::Element* animations = root ? root->FirstChildElement("animations", false) : nullptr;
    if (!animations) {
        AddDefaultIdle();
        AddDefaultAttack();
        return;
    }
    // The choice hangs on the element being there, not on its children: an empty "adultIdles"
    // takes the ReadIdles path and adds neither a listed idle nor the default one. The two checks
    // below work the same way.
    if (const ticpp::Element* idles = animations->FirstChildElement("adultIdles", false))
        ReadIdles(*idles);
    else
        AddDefaultIdle();
    if (const ticpp::Element* attacks = animations->FirstChildElement("attacks", false))
        ReadAttacks(ANIM_ATTACK, *attacks);
    else
        AddDefaultAttack();
    if (const ticpp::Element* criticals = animations->FirstChildElement("criticals", false))
        ReadAttacks(ANIM_CRITICAL_ATTACK, *criticals);
    else
        AddDefaultCritical();
}

void AnimationsReader::ReadIdles(const ticpp::Element& idles) {
    AttackDescriptor::List& list = target_.GetList(ANIM_IDLE);
    forEachAnimation(idles, [&list](const ticpp::Element& animation) {
        // Both values start at their defaults, which stay in force for an attribute that is
        // absent.
        int32_t group = 0;
        float probability = AttackDescriptor::kFullProbability;
        ReadIfPresent(animation, "group", group);
        ReadIfPresent(animation, "prob", probability);
        AnimationSet::AddAnimation(list, animation.GetAttribute("file"), std::string(), probability, group);
    });
}

void AnimationsReader::ReadAttacks(int32_t identifier, const ticpp::Element& attacks) {
    AttackDescriptor::List& list = target_.GetList(identifier);
    // Fetched once before the loop, since it is the same for all the attacks of the element.
    const std::string defaultImpact = constantText(ConstantId::DefaultImpactFx);
    forEachAnimation(attacks, [&list, &defaultImpact](const ticpp::Element& animation) {
        const auto [projectileID, hasProjectile] = ReadOptionalAttribute(animation, "projectileID");
        const auto [jump, hasJump] = ReadOptionalAttribute(animation, "jumpDistance");
        const auto [impactID, hasImpact] = ReadOptionalAttribute(animation, "impactID");
        float probability = AttackDescriptor::kFullProbability;
        ReadIfPresent(animation, "prob", probability);
        // With jumpDistance="short" the jump argument is 0; with "long", another word or no
        // attribute it is 1.
        AnimationSet::AddAttack(list, animation.GetAttribute("file"), std::string(), probability,
                                hasProjectile, hasJump && jump == kShortJump ? 0 : kLongJump, projectileID,
                                hasImpact ? impactID : defaultImpact);
    });
}

void AnimationsReader::AddDefaultIdle() {
    AnimationSet::AddAnimation(target_.GetList(ANIM_IDLE), "idle.bdae", std::string(),
                               AttackDescriptor::kFullProbability, 0);
}

void AnimationsReader::AddDefaultAttack() {
    AnimationSet::AddAnimation(target_.GetList(ANIM_ATTACK), "attack.bdae", std::string(),
                               AttackDescriptor::kFullProbability, 0);
}

void AnimationsReader::AddDefaultCritical() {
    // Unlike the default attack this goes through AddAttack, because it carries an impact effect
    // of its own; it has no projectile and the jump value 0.
    AnimationSet::AddAttack(target_.GetList(ANIM_CRITICAL_ATTACK), "critical_attack.bdae", std::string(),
                            AttackDescriptor::kFullProbability, false, 0, std::string(),
                            constantText(ConstantId::CriticalImpactFx));
}
