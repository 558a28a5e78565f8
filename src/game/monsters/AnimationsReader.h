#pragma once

#include "game/data/templates/TemplateXmlReader.h"

#include <cstdint>
#include <string>

class AnimationSet;

// Reads the "animations" element of a monster's info.xml into its adult set: the weighted idles,
// attacks and criticals, each identifier falling back to its default file when not listed.
class AnimationsReader : public TemplateXmlReader {
public:
    AnimationsReader(AnimationSet& target, std::string path) : target_(target), path_(std::move(path)) {}

    // Without an "animations" element (or a readable file) only the idle and attack fall back; the
    // critical attack is left without a list.
    void Read();

    // One plain alternative per "anim": "file", "prob" (100 when absent), "group" (0 when absent).
    void ReadIdles(const ticpp::Element& idles);
    // One attack per "anim": a projectile exactly when "projectileID" is there, the long jump unless
    // "jumpDistance" is exactly "short", the default impact unless "impactID" names one.
    void ReadAttacks(int32_t identifier, const ticpp::Element& attacks);
    void AddDefaultIdle();
    void AddDefaultAttack();
    void AddDefaultCritical();

private:
    AnimationSet& target_;
    std::string path_;
};
