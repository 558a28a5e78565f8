#pragma once

#include "plume/as2/ActionBuffer.h"
#include "plume/base/Array.h"
#include "plume/base/CxForm.h"
#include "plume/base/Matrix.h"
#include "plume/display/CharacterDef.h"
#include "plume/render/Effect.h"
#include "plume/sound/SoundSample.h"

#include <cstdint>

namespace plume {

class MovieDefinitionSub;
class Stream;

// One character of a button and the states it shows in.
struct button_record {
    bool hasBlendMode = false;
    bool hasFilterList = false;
    bool hitTest = false;
    bool down = false;
    bool over = false;
    bool up = false;
    int characterId = 0;
    CharacterDef* characterDef = nullptr; // looked up by the first instance, owned by the movie
    int depth = 0;
    Matrix matrix;
    CxForm cxform;
    array<Filter> filters;
    uint8_t blendMode = 0;
};

// A condition action: the transitions (bits 0-8) and key code (bits 9-15) it runs on, and its code.
struct button_action {
    enum Conditions : int {
        IDLE_TO_OVER_UP = 0x01,
        OVER_UP_TO_IDLE = 0x02,
        OVER_UP_TO_OVER_DOWN = 0x04,
        OVER_DOWN_TO_OVER_UP = 0x08,
        OVER_DOWN_TO_OUT_DOWN = 0x10,
        OUT_DOWN_TO_OVER_DOWN = 0x20,
        OUT_DOWN_TO_IDLE = 0x40,
    };
    static constexpr int kKeyShift = 9;
    int conditions = 0;
    array<ActionBuffer*> buffers;

    int keyCode() const { return (conditions >> kKeyShift) & 0x7F; }
};

// DefineButtonSound: roll out, roll over, press and release.
struct button_sound_def {
    struct entry {
        uint16_t soundId = 0;
        SoundSample* sample = nullptr; // owned by the movie
        sound_info info;
    };
    entry sounds[4];
};

// What DefineButton (7) and DefineButton2 (34) define, with the sounds of DefineButtonSound (17).
class button_character_definition : public CharacterDef {
public:
    explicit button_character_definition(Player* player) : CharacterDef(player) {}
    ~button_character_definition() override;

    void read(Stream* in, int tagCode, MovieDefinitionSub* movie);
    void readSounds(Stream* in, MovieDefinitionSub* movie);
    Character* createCharacterInstance(Character* parent, int id) override;

    array<button_record>& records() { return records_; }
    const array<button_action>& actions() const { return actions_; }
    const button_sound_def* sounds() const { return sounds_; }
    MovieDefinitionSub* getMovie() const { return movie_; }
    bool getTrackAsMenu() const { return trackAsMenu_; }

private:
    bool readRecords(Stream* in, int tagCode);
    void addAction(Stream* in, int conditions);

    MovieDefinitionSub* movie_ = nullptr; // owns this definition
    bool trackAsMenu_ = false;
    array<button_record> records_;
    array<button_action> actions_;
    button_sound_def* sounds_ = nullptr;
};

// DefineButton, DefineButton2 and DefineButtonSound.
void buttonLoader(Stream* in, int tagCode, MovieDefinitionSub* movie);
void buttonSoundLoader(Stream* in, int tagCode, MovieDefinitionSub* movie);
void registerButtonLoaders();

} // namespace plume
