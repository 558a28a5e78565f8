#pragma once

#include "engine/ui/FloatingWidget.h"

// The tag over a monster on the battlefield: its id for the movie, kept over the monster's head every
// frame. Its health bar is bound but always hidden; the combat panels show the fight's health.
class CombatMonsterWidget : public FloatingWidget {
public:
    // The enemy's tag binds the red bar, the player's copy's the blue one.
    explicit CombatMonsterWidget(bool enemy) : barName_(enemy ? "red_health" : "blue_health") {}

    const char* GetBarName() const { return barName_; }

    void OnAttach() override;
    void OnDetach() override { Hide(); }
    void OnUpdate(float seconds) override;

private:
    const char* barName_;
};
