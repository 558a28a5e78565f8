/*
 * Reads the button tags of a movie into definitions that all placed copies of a button share.
 * buttonLoader() builds the definition and lets it read its records and actions before handing it
 * to the movie; buttonSoundLoader() later finds it by id and adds the sounds. Records keep just
 * character ids here, since the characters are looked up when the first instance is made.
 */
#include "plume/button/ButtonCharacterDef.h"

#include "plume/base/Log.h"
#include "plume/base/Stream.h"
#include "plume/button/ButtonCharacterInstance.h"
#include "plume/movie/MovieDefinition.h"
#include "plume/movie/TagLoaders.h"
#include "plume/render/FilterList.h"

namespace plume {

namespace {

constexpr int kDefineButton = 7;
constexpr int kDefineButtonSound = 17;
constexpr int kDefineButton2 = 34;
constexpr int kButtonSounds = 4;

// The low four bits combine freely: flags 0x0B describe a record seen in the up and over states
// that is also part of the hit area.
enum RecordFlags : uint8_t {
    RECORD_UP = 0x01,
    RECORD_OVER = 0x02,
    RECORD_DOWN = 0x04,
    RECORD_HIT = 0x08,
    RECORD_FILTERS = 0x10,
    RECORD_BLEND = 0x20,
};

} // namespace

// Copies of a button_action share their buffer pointers, so the buffers are freed here alone and
// not by the actions themselves.
button_character_definition::~button_character_definition() {
    for (button_action& action : actions_)
        for (ActionBuffer* buffer : action.buffers)
            delete buffer;
    delete sounds_;
}

bool button_character_definition::readRecords(Stream* in, int tagCode) {
    while (in->getTagBytesLeft() > 0) {
        const uint8_t flags = in->readU8();
        // A zero flag byte ends the list. True tells read() that the stream now stands just behind
        // it; false means the tag ran out first.
        if (flags == 0) return true;
        button_record record;
        record.up = flags & RECORD_UP;
        record.over = flags & RECORD_OVER;
        record.down = flags & RECORD_DOWN;
        record.hitTest = flags & RECORD_HIT;
        record.hasFilterList = flags & RECORD_FILTERS;
        record.hasBlendMode = flags & RECORD_BLEND;
        record.characterId = in->readU16();
        record.depth = in->readU16();
        record.matrix.read(in);
        // A DefineButton record ends with its matrix, so reading further fields there would eat
        // into the next record.
        if (tagCode == kDefineButton2) {
            record.cxform.readRGBA(in);
            if (record.hasFilterList) readFilterList(in, &record.filters);
            if (record.hasBlendMode) record.blendMode = in->readU8();
        }
        records_.push_back(record);
    }
    return false;
}

void button_character_definition::addAction(Stream* in, int conditions) {
    button_action action;
    action.conditions = conditions;
    ActionBuffer* buffer = new ActionBuffer;
    buffer->read(in);
    action.buffers.push_back(buffer);
    actions_.push_back(action);
}

void button_character_definition::read(Stream* in, int tagCode, MovieDefinitionSub* movie) {
    movie_ = movie;
    if (tagCode == kDefineButton) {
        // The older tag has one action without a condition field, right behind the records; it
        // runs on release.
        if (readRecords(in, tagCode)) addAction(in, button_action::OVER_DOWN_TO_OVER_UP);
        return;
    }
    trackAsMenu_ = in->readU8() != 0;
    const int32_t offsetField = in->getPosition();
    // The offset counts from its own field: with the field at 100 and an offset of 50, the first
    // action starts at 150. Zero means no actions.
    const int offset = in->readU16();
    readRecords(in, tagCode);
    if (offset == 0) return;
    const int32_t end = in->getTagEndPosition();
    // Every seek stays inside the tag and moves forward.
    for (int32_t at = offsetField + offset; at > in->getPosition() - 1 && at + 4 <= end;) {
        in->setPosition(at);
        const int size = in->readU16();
        addAction(in, in->readU16());
        // A size of zero marks the last action, which has been read by now. Otherwise the size
        // counts from its own field, so 30 at position 150 leads to 180.
        if (size == 0) return;
        at += size;
    }
}

void button_character_definition::readSounds(Stream* in, MovieDefinitionSub* movie) {
    if (!sounds_) sounds_ = new button_sound_def;
    for (int i = 0; i < kButtonSounds && in->getTagBytesLeft() > 0; ++i) {
        button_sound_def::entry& entry = sounds_->sounds[i];
        entry.soundId = in->readU16();
        // An unused transition is two bytes long, with no sound info behind the zero id.
        if (entry.soundId == 0) continue;
        entry.sample = findSoundSample(movie, entry.soundId);
        entry.info.read(in);
    }
}

Character* button_character_definition::createCharacterInstance(Character* parent, int id) {
    Player* player = getPlayer();
    return player ? new button_character_instance(player, this, parent, id) : nullptr;
}

void buttonLoader(Stream* in, int tagCode, MovieDefinitionSub* movie) {
    const int id = in->readU16();
    button_character_definition* button = new button_character_definition(movie->getPlayer());
    button->read(in, tagCode, movie);
    movie->addCharacter(id, button);
}

void buttonSoundLoader(Stream* in, int, MovieDefinitionSub* movie) {
    // An id that belongs to another kind of character gives a null cast, and the tag is then
    // ignored.
    const int id = in->readU16();
    // Definitions have no class id of their own for buttons.
    if (auto* button = dynamic_cast<button_character_definition*>(movie->getCharacterDef(id)))
        button->readSounds(in, movie);
}

void registerButtonLoaders() {
    registerTagLoader(kDefineButton, buttonLoader);
    registerTagLoader(kDefineButton2, buttonLoader);
    registerTagLoader(kDefineButtonSound, buttonSoundLoader);
}

} // namespace plume
