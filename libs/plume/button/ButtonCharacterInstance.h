#pragma once

#include "plume/base/Array.h"
#include "plume/base/SmartPtr.h"
#include "plume/display/Character.h"

namespace plume {

class button_character_definition;
struct button_record;

// A placed button: one child per record, the ones of the current mouse state shown; mouse and key
// events change the state, play the transition sound and run the matching condition actions in the
// parent clip.
class button_character_instance : public Character {
public:
    enum MouseState { MOUSE_UP = 0, MOUSE_DOWN = 1, MOUSE_OVER = 2 };
    static constexpr int kClassId = 1;

    button_character_instance(Player* player, button_character_definition* definition, Character* parent,
                              int id);
    ~button_character_instance() override;

    bool onEvent(const EventId& event) override;
    void advance(float seconds) override;
    Character* getTopmostMouseEntity(float x, float y) override;
    bool hitTest(float x, float y, bool shapeFlag) override;
    void display() override;
    int getSubtreeHeight() const override;
    void getBound(Rect* bound) override;
    CharacterDef* getCharacterDef() override;
    bool hasKeypressEvent() const override;
    bool canHandleMouseEvent() override { return true; }
    bool getTrackAsMenu() const override;

    int getButtonState() const { return mouseState_; }

private:
    bool inState(const button_record& record) const;
    // Plays or stops the sound of a transition when the button has sounds and a handler is there.
    void playTransitionSound(uint8_t event) const;
    // Runs every action that answers the event in the parent clip; true when one did.
    bool runActions(const EventId& event);

    smart_ptr<button_character_definition> definition_;
    array<smart_ptr<Character>> children_; // by record; none where the record names nothing
    int mouseState_ = MOUSE_UP;
};

} // namespace plume
