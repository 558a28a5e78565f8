/*
 * Turns a soundpack XML text into tables indexed by uid and answers queries from them. Loading
 * reads the whole file into a zero-terminated buffer, parses it and runs one reader per section;
 * an attribute that is missing or unreadable leaves the field's default. Queries by label first
 * find the uid and then go through the query by uid. The event picks are the queries that write:
 * they advance playlist positions, pick history and trigger times inside the event table, so that
 * table is playback state as well as data.
 */
#include "zel/soundpack/SoundPackXML.h"

#include "zel/core/ZelEngine.h"
#include "zel/core/ZelRandom.h"
#include "zel/file/FileIOCallbacks.h"
#include "zel/file/FileInterface.h"
#include "zel/file/FileSystemInterface.h"

#include "TiCPP/BoundedParse.h"

#include <tinyxml.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace zel {
namespace {

// The three format tables are parallel: one index picks keyword, code and extension, so an entry
// added to one must go into the others at the same place. "adpcm" (index 1) gives kFormatWav and
// ".wav".
constexpr char kFormatKeywords[][6] = {"pcm", "adpcm", "ogg", "mpc8", "mpc", "zln", "bcwav"};
constexpr int8_t kFormatCodes[] = {kFormatWav,      kFormatWav,    kFormatOgg,  kFormatMusepack,
                                   kFormatMusepack, kFormatNative, kFormatBcwav};
constexpr char kFormatExtensions[][8] = {".wav", ".wav", ".ogg", ".mpc", ".mpc", ".zln", ".bcwav"};
// The index of the match is stored as the loadingFlags value itself, so the order matters: "load
// to ram" is 1.
constexpr char kLoadingKeywords[][16] = {"none", "load to ram", "load and decode"};
// The order follows BankBehaviour. Its fourth value, kNoStealing, has no keyword here; a bank
// keeps it when its text matches none of these.
constexpr char kBehaviourKeywords[][40] = {"steal oldest", "steal lowest priority",
                                           "steal low. prio. or old. same prio"};
// The order follows EventType from kEventRandom (0) on, since ReadEvents casts the index to the
// type.
constexpr char kEventKeywords[][10] = {"random", "playlist", "pl_random"};
constexpr int kPercent = 100;

// The match is exact and case-sensitive. Callers take -1 as "leave the default alone".
template <size_t N, size_t L> int keywordIndex(const char* text, const char (&keywords)[N][L]) {
    for (size_t i = 0; i < N; ++i)
        if (std::strcmp(text, keywords[i]) == 0) return static_cast<int>(i);
    return -1;
}

// Writes out only on success, so a caller can preset the default. sscanf accepts a leading number,
// so "12ab" reads as 12.
bool readInt(const TiXmlElement& element, const char* name, int32_t& out) {
    const char* text = element.Attribute(name);
    int value = 0;
    if (!text || std::sscanf(text, "%d", &value) != 1) return false;
    out = value;
    return true;
}

bool readReal(const TiXmlElement& element, const char* name, float& out) {
    const char* text = element.Attribute(name);
    double value = 0.0;
    if (!text || std::sscanf(text, "%lf", &value) != 1) return false;
    out = static_cast<float>(value);
    return true;
}

ZelString readText(const TiXmlElement& element, const char* name) {
    const char* text = element.Attribute(name);
    return text ? ZelString(text) : ZelString();
}

// Only the first character counts, and its case matters: "y" and "yes" both match 'y', "Yes" does
// not.
bool startsWith(const TiXmlElement& element, const char* name, char first) {
    const char* text = element.Attribute(name);
    return text && text[0] == first;
}

// A gain or pitch modifier: any given value other than 1.0 makes the random factor apply.
void readModifier(const TiXmlElement& element, const char* name, float& out, bool& active) {
    if (readReal(element, name, out) && out != 1.0f) active = true;
}

// The ";"-separated strings of "customparam", as many as "customparamqty" asks and the text holds.
void readCustomParams(const TiXmlElement& element, ZelStrings& out) {
    const char* text = element.Attribute("customparam");
    int32_t count = 0;
    if (!text || !readInt(element, "customparamqty", count) || count < 1) return;
    const char* start = text;
    // Cuts at most count - 1 times, so the last string keeps whatever text remains: a quantity of
    // 2 on "a;b;c" gives "a" and "b;c", while a quantity of 5 gives three strings.
    for (int32_t i = 1; i < count; ++i) {
        const char* separator = std::strchr(start, ';');
        if (!separator) break;
        out.emplace_back(start, separator);
        start = separator + 1;
    }
    out.emplace_back(start);
}

// Integers separated by any of the separators, until the first text that is not one.
template <typename Add> void readIntegers(const char* text, const char* separators, Add add) {
    if (!text) return;
    while (*text) {
        // Skips a whole run of separators, so "4, 7" gives 4 and 7, and an empty field adds
        // nothing.
        text += std::strspn(text, separators);
        if (!*text) return;
        char* end = nullptr;
        const long value = std::strtol(text, &end, 10);
        // strtol consumed nothing. Without this exit the loop would stay on the same text forever.
        if (end == text) return;
        if (!add(static_cast<int32_t>(value))) return;
        text = end;
    }
}

// The section's declared entry count; -1 when it is missing or unusable (the section is skipped).
// The most entries a table takes: a larger size would have the text size the allocation, so such a
// section is skipped like one without a usable size.
constexpr int32_t kMostTableEntries = 1 << 16;

const TiXmlElement* section(const TiXmlElement& root, const char* name, int32_t& size) {
    const TiXmlElement* found = root.FirstChildElement(name);
    size = -1;
    // The element can be found and still get size -1, so the readers test the size and not the
    // pointer. A declared size of 0 is valid and gives an empty table.
    if (found && (!readInt(*found, "size", size) || size < 0 || size > kMostTableEntries)) size = -1;
    return found;
}

// Calls apply(element, uid) for each entry whose uid lies in the table; the others are skipped.
template <typename Apply>
void forEachEntry(const TiXmlElement* section, const char* tag, int32_t tableSize, Apply apply) {
    if (!section) return;
    for (const TiXmlElement* element = section->FirstChildElement(tag); element;
         element = element->NextSiblingElement()) {
        int32_t uid = -1;
        if (readInt(*element, "uid", uid) && uid >= 0 && uid < tableSize) apply(*element, uid);
    }
}

} // namespace

SoundXMLDef::SoundXMLDef() : maxDistance(FLT_MAX) {}

// Orders labels without regard to case, so "Door" and "door" are one key in the label and group
// mask maps.
bool SoundPackXML::CaseLess::operator()(const ZelString& a, const ZelString& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

SoundPackXML::SoundPackXML() = default;
SoundPackXML::~SoundPackXML() = default;

void SoundPackXML::Clear() {
    sounds_.clear();
    groups_.clear();
    banks_.clear();
    events_.clear();
    labels_.clear();
}

bool SoundPackXML::Load(const char* path) {
    FileSystemInterface* files = GetFileSystem();
    if (!files || !path) return false;
    // Runs before the open, so a file that cannot be opened leaves no sounds, groups, banks or
    // events of the previous pack behind.
    Clear();
    FileInterface* file = files->Open(path, kModeRB);
    if (!file) return false;
    file->Seek(0, SEEK_END);
    const int32_t size = file->Tell();
    file->Seek(0, SEEK_SET);
    // A negative result from Tell must not become an allocation size. The extra byte holds the
    // terminator, which LoadFromText needs because it is given no length.
    char* text = size >= 0 ? static_cast<char*>(Alloc(size + 1)) : nullptr;
    if (!text) {
        files->Close(file);
        return false;
    }
    text[size] = '\0';
    // Asks for one item of size bytes, so anything short of the whole file fails the comparison.
    // An empty file counts as read.
    const bool read = size == 0 || file->Read(text, size, 1) == 1;
    files->Close(file);
    if (read) LoadFromText(text);
    Free(text);
    return read;
}

bool SoundPackXML::LoadFromText(const char* text) {
    Clear();
    TiXmlDocument document;
    if (!ticpp::ParseBounded(document, text)) return false;
    const TiXmlElement* root = document.FirstChildElement("soundpack");
    // A well-formed document without this root still counts as success; its sections are just not
    // read.
    if (!root) return true;
    ReadSounds(*root);
    ReadGroups(*root);
    ReadGroupMasks(*root);
    ReadBanks(*root);
    ReadEvents(*root);
    return true;
}

void SoundPackXML::ReadSounds(const TiXmlElement& root) {
    int32_t size = 0;
    const TiXmlElement* entries = section(root, "sounds", size);
    if (size < 0) return;
    sounds_.resize(size);
    forEachEntry(entries, "sound", size, [this](const TiXmlElement& element, int32_t uid) {
        SoundXMLDef& sound = sounds_[uid];
        // Slots start with uid 0, so storing the real uid is what lets FindSound tell a declared
        // slot from a gap.
        sound.uid = uid;
        int32_t value = 0;
        if (readInt(element, "bank", value)) sound.bank = static_cast<int8_t>(value);
        if (readInt(element, "group", value)) sound.group = static_cast<int8_t>(value);
        readInt(element, "priority", sound.priority);
        sound.loop = startsWith(element, "loop", 'y');
        sound.label = readText(element, "label");
        const char* format = element.Attribute("format");
        const int formatIndex = format ? keywordIndex(format, kFormatKeywords) : -1;
        if (formatIndex >= 0) sound.format = kFormatCodes[formatIndex];
        const char* loading = element.Attribute("loadingflags");
        const int loadingIndex = loading ? keywordIndex(loading, kLoadingKeywords) : -1;
        if (loadingIndex >= 0) sound.loadingFlags = loadingIndex;
        // An explicit file name wins. Otherwise a known format builds one from the label, so label
        // and format must be read before this: "door" with "ogg" gives "door.ogg". With neither,
        // hasFileName stays false and the load info reports a null name.
        if (const char* fileName = element.Attribute("filename")) {
            sound.fileName = fileName;
            sound.hasFileName = true;
        } else if (formatIndex >= 0) {
            sound.fileName = sound.label + kFormatExtensions[formatIndex];
            sound.hasFileName = true;
        }
        readReal(element, "refdistance", sound.referenceDistance);
        readReal(element, "maxdistance", sound.maxDistance);
        readReal(element, "rolloff", sound.rolloff);
        readReal(element, "basegain", sound.baseGain);
        readModifier(element, "mingainmod", sound.minGainModifier, sound.gainModifierActive);
        readModifier(element, "maxgainmod", sound.maxGainModifier, sound.gainModifierActive);
        readReal(element, "basepitch", sound.basePitch);
        readModifier(element, "minpitchmod", sound.minPitchModifier, sound.pitchModifierActive);
        readModifier(element, "maxpitchmod", sound.maxPitchModifier, sound.pitchModifierActive);
        readCustomParams(element, sound.customParams);
        // When two sounds share a label, the one read last owns it.
        labels_[sound.label] = uid;
    });
}

void SoundPackXML::ReadGroups(const TiXmlElement& root) {
    int32_t size = 0;
    const TiXmlElement* entries = section(root, "groups", size);
    if (size < 0) return;
    // One slot more than declared, so a size of 3 accepts uids 0 to 3. A pack can then number its
    // groups from 0 or from 1. ReadBanks does the same.
    groups_.resize(size + 1);
    forEachEntry(entries, "group", size + 1, [this](const TiXmlElement& element, int32_t uid) {
        GroupXMLDef& group = groups_[uid];
        group.uid = uid;
        // Text starting with neither letter, like a missing attribute, means not positioned.
        group.mode3D = startsWith(element, "pos3d", 'y')   ? kWorldPositioned
                       : startsWith(element, "pos3d", 'r') ? kListenerRelative
                                                           : kNotPositioned;
        group.bus = readText(element, "bus");
        group.name = readText(element, "name");
    });
}

void SoundPackXML::ReadGroupMasks(const TiXmlElement& root) {
    const TiXmlElement* entries = root.FirstChildElement("groupmasks");
    if (!entries) return;
    for (const TiXmlElement* element = entries->FirstChildElement("groupmask"); element;
         element = element->NextSiblingElement()) {
        int32_t mask = 0;
        const char* label = element->Attribute("label");
        if (label && readInt(*element, "mask", mask)) groupMasks_[ZelString(label)] = mask;
    }
}

void SoundPackXML::ReadBanks(const TiXmlElement& root) {
    int32_t size = 0;
    const TiXmlElement* entries = section(root, "banks", size);
    if (size < 0) return;
    banks_.resize(size + 1);
    forEachEntry(entries, "bank", size + 1, [this](const TiXmlElement& element, int32_t uid) {
        BankXMLDef& bank = banks_[uid];
        bank.uid = uid;
        readInt(element, "maxplaybacks", bank.voiceLimit);
        readInt(element, "threshold", bank.threshold);
        bank.name = readText(element, "name");
        const char* behaviour = element.Attribute("behaviour");
        const int index = behaviour ? keywordIndex(behaviour, kBehaviourKeywords) : -1;
        if (index >= 0) bank.behaviour = index;
    });
}

void SoundPackXML::ReadEvents(const TiXmlElement& root) {
    int32_t size = 0;
    const TiXmlElement* entries = section(root, "events", size);
    if (size < 0) return;
    events_.resize(size);
    forEachEntry(entries, "event", size, [this](const TiXmlElement& element, int32_t uid) {
        EventXMLDef& event = events_[uid];
        event.uid = uid;
        event.label = readText(element, "label");
        const char* type = element.Attribute("type");
        const int index = type ? keywordIndex(type, kEventKeywords) : -1;
        if (index >= 0) event.type = static_cast<int16_t>(index);
        readIntegers(element.Attribute("value"), " ,", [&event](int32_t sound) {
            event.sounds.push_back(sound);
            return true;
        });
        int parameter = 0;
        // Must be counted after the sounds are read: it caps the history length and sets the start
        // position.
        const auto listed = static_cast<int32_t>(event.sounds.size());
        // The first number is the history length, the second the probability in percent, and
        // further ones are ignored. With 3 listed sounds, "5;120" is stored as 3 and 100. If only
        // one number is given, the probability keeps its default.
        readIntegers(element.Attribute("params"), " ;", [&](int32_t value) {
            if (parameter++ == 0)
                event.historyLength = static_cast<int16_t>(std::min(value, listed));
            else
                event.probability = static_cast<int16_t>(std::min(value, kPercent));
            return parameter < 2;
        });
        readCustomParams(element, event.customParams);
        event.musicState = readText(element, "musicstate");
        // A shuffled playlist starts anywhere; the others wrap to their first sound on the first pick.
        if (event.type == kEventShuffledPlaylist)
            event.position = static_cast<int16_t>(listed > 0 ? Random() % listed : 0);
        else
            event.position = static_cast<int16_t>(listed);
    });
}

const SoundXMLDef* SoundPackXML::FindSound(int32_t uid) const {
    // The uid comparison rejects gaps: if no entry declared slot 5, it still holds uid 0 and the
    // result is null.
    if (uid < 0 || uid >= GetSoundCount() || sounds_[uid].uid != uid) return nullptr;
    return &sounds_[uid];
}

const GroupXMLDef* SoundPackXML::FindGroup(int32_t uid) const {
    if (uid < 0 || uid >= GetGroupCount() || groups_[uid].uid != uid) return nullptr;
    return &groups_[uid];
}

const EventXMLDef* SoundPackXML::GetEvent(int32_t uid) const {
    if (uid < 0 || uid >= GetEventCount() || events_[uid].uid != uid) return nullptr;
    return &events_[uid];
}

int32_t SoundPackXML::FindEventUid(const char* label) const {
    if (!label) return -1;
    // Searches in table order, so among events with the same label the lowest uid wins, unlike
    // sounds, where the last one read does.
    for (const EventXMLDef& event : events_)
        if (strcasecmp(event.label.c_str(), label) == 0) return event.uid;
    return -1;
}

bool SoundPackXML::GetBankInfo(int32_t uid, int32_t& threshold, int32_t& voiceLimit,
                               int32_t& behaviour) const {
    if (uid < 0 || uid >= GetBankCount() || banks_[uid].uid != uid) return false;
    threshold = banks_[uid].threshold;
    voiceLimit = banks_[uid].voiceLimit;
    behaviour = banks_[uid].behaviour;
    return true;
}

bool SoundPackXML::GetSoundLoadInfo(int32_t uid, SoundLoadInfo& info) const {
    const SoundXMLDef* sound = FindSound(uid);
    if (!sound) return false;
    info.fileName = sound->hasFileName ? sound->fileName.c_str() : nullptr;
    info.format = sound->format;
    info.group = sound->group;
    info.bank = sound->bank;
    info.loadingFlags = sound->loadingFlags;
    return true;
}

bool SoundPackXML::GetSoundInfo(int32_t uid, SoundInfo& info) const {
    // This check also covers the direct sounds_[uid] accesses below.
    if (!GetSoundLoadInfo(uid, info.load)) return false;
    info.uid = uid;
    info.label = sounds_[uid].label.c_str();
    info.customParams = &sounds_[uid].customParams;
    return true;
}

bool SoundPackXML::GetSoundPlayInfo(int32_t uid, SoundPlayInfo& info) const {
    const SoundXMLDef* sound = FindSound(uid);
    // The group has to be found too: for a sound whose group lies outside the table, the result is
    // false and info stays as it was.
    const GroupXMLDef* group = sound ? FindGroup(sound->group) : nullptr;
    if (!group) return false;
    info.uid = uid;
    info.label = sound->label.c_str();
    info.priority = sound->priority;
    info.group = sound->group;
    info.loop = sound->loop;
    info.group3DMode = group->mode3D;
    info.groupBus = group->bus.c_str();
    info.referenceDistance = sound->referenceDistance;
    info.maxDistance = sound->maxDistance;
    info.rolloff = sound->rolloff;
    info.baseGain = sound->baseGain;
    info.minGainModifier = sound->minGainModifier;
    info.maxGainModifier = sound->maxGainModifier;
    info.gainModifierActive = sound->gainModifierActive;
    info.basePitch = sound->basePitch;
    info.minPitchModifier = sound->minPitchModifier;
    info.maxPitchModifier = sound->maxPitchModifier;
    info.pitchModifierActive = sound->pitchModifierActive;
    info.customParams = &sound->customParams;
    return true;
}

bool SoundPackXML::GetSoundLoadInfoByLabel(const char* label, int32_t& uid, SoundLoadInfo& info) const {
    const auto found = label ? labels_.find(ZelString(label)) : labels_.end();
    if (found == labels_.end()) {
        uid = -1;
        return false;
    }
    uid = found->second;
    return GetSoundLoadInfo(uid, info);
}

bool SoundPackXML::GetEventSound(int32_t eventUid, int32_t& sound, bool applyInterval) {
    if (eventUid < 0 || eventUid >= GetEventCount()) return false;
    EventXMLDef& event = events_[eventUid];
    // For a random event this is the current pool, without the picks held in the history. The
    // refill below keeps at least one sound in it, so an event that had sounds does not run dry.
    const auto listed = static_cast<int32_t>(event.sounds.size());
    if (listed == 0) return false;
    // With a probability of 30, a draw of 29 passes and 30 does not. The draw comes before the
    // interval check, so a failed draw does not restart the interval.
    if (Random() % kPercent >= event.probability) {
        sound = -1;
        return true;
    }
    const double now = ZelEngine::GetTime();
    if (applyInterval && !event.customParams.empty()) {
        if (now - event.lastTriggerTime < std::atof(event.customParams[0].c_str())) {
            sound = -1;
            return false;
        }
        // Only a trigger that passed is stamped, so refused calls do not extend the wait. With an
        // interval of 2 and a trigger at 10, a call at 11 is refused and one at 12 passes.
        event.lastTriggerTime = now;
    }
    switch (event.type) {
    case kEventPlaylist:
    case kEventShuffledPlaylist:
        // The position is the next index to play and wraps here, before the pick. With 3 sounds a
        // stored 3 becomes 0, so the picks run 0, 1, 2, 0.
        if (event.position >= listed) event.position = 0;
        sound = event.sounds[event.position++];
        return true;
    case kEventRandom: {
        const int32_t index = Random() % listed;
        sound = event.sounds[index];
        // The pick moves from the pool to the history, so it cannot be drawn again until it is put
        // back.
        event.history.push_back(sound);
        // Overwriting the slot with the last sound avoids shifting the rest. The pool's order may
        // change because the index is random anyway.
        event.sounds[index] = event.sounds.back();
        event.sounds.pop_back();
        // The oldest pick returns once the history exceeds its length, or when the pool is empty
        // and the next draw needs a sound. Pool {10, 11, 12} with length 1: drawing 10 leaves {12,
        // 11}; drawing 12 next leaves {11}, puts 10 back and holds 12. With length 0 a pick
        // returns at once and can repeat.
        if (static_cast<int32_t>(event.history.size()) > event.historyLength || event.sounds.empty()) {
            event.sounds.push_back(event.history.front());
            event.history.pop_front();
        }
        return true;
    }
    default:
        return true;
    }
}

bool SoundPackXML::GetEventSoundByLabel(const char* label, int32_t& sound, bool applyInterval) {
    // An unknown label becomes uid -1, which GetEventSound refuses without touching sound.
    return GetEventSound(FindEventUid(label), sound, applyInterval);
}

bool SoundPackXML::GetEventCustomParam(const char* label, int32_t index, const char*& text) const {
    const EventXMLDef* event = GetEvent(FindEventUid(label));
    if (!event) return false;
    // The two failures differ for the caller: a bad index sets text to null, an unknown event
    // leaves it unchanged.
    if (index < 0 || index >= static_cast<int32_t>(event->customParams.size())) {
        text = nullptr;
        return false;
    }
    text = event->customParams[index].c_str();
    return true;
}

bool SoundPackXML::GetEventMusicState(const char* label, const char*& state) const {
    const EventXMLDef* event = GetEvent(FindEventUid(label));
    if (!event || event->musicState.empty()) return false;
    state = event->musicState.c_str();
    return true;
}

bool SoundPackXML::GetGroupMask(const char* label, int32_t& mask) const {
    // A null label counts as not found, and mask then keeps the caller's value.
    const auto found = label ? groupMasks_.find(ZelString(label)) : groupMasks_.end();
    if (found == groupMasks_.end()) return false;
    mask = found->second;
    return true;
}

} // namespace zel
