#pragma once

#include "zel/core/ZelAlloc.h"
#include "zel/core/ZelString.h"

#include <cstdint>
#include <list>
#include <map>
#include <vector>

class TiXmlElement;

namespace zel {

// Decoder type codes of the soundpack's "format" values.
enum SoundFormat : int32_t {
    kFormatUnset = -1,
    kFormatWav = 1,
    kFormatOgg = 2,
    kFormatMusepack = 3,
    kFormatNative = 4,
    kFormatBcwav = 5,
};

// Priority-bank stealing rules; the last refuses a new sound while the bank is full.
enum BankBehaviour : int32_t { kStealOldest, kStealLowestPriority, kStealLowestPriorityOldest, kNoStealing };

// Event pick rules.
enum EventType : int16_t { kEventUnset = -1, kEventRandom, kEventPlaylist, kEventShuffledPlaylist };

// Group positioning modes ("pos3d").
enum Group3DMode : int32_t { kNotPositioned, kWorldPositioned, kListenerRelative };

using ZelStrings = std::vector<ZelString, ZelStlAllocator<ZelString>>;

struct SoundXMLDef {
    int32_t uid = 0;
    int32_t priority = 0;
    ZelString label;
    bool hasFileName = false;
    ZelString fileName;
    int32_t loadingFlags = 0;
    int8_t format = kFormatUnset;
    int8_t bank = 0;
    int8_t group = 0;
    bool loop = false;
    float referenceDistance = 1.0f;
    float maxDistance;
    float rolloff = 1.0f;
    float baseGain = 1.0f;
    float minGainModifier = 1.0f;
    float maxGainModifier = 1.0f;
    bool gainModifierActive = false;
    float basePitch = 1.0f;
    float minPitchModifier = 1.0f;
    float maxPitchModifier = 1.0f;
    bool pitchModifierActive = false;
    ZelStrings customParams;

    SoundXMLDef();
};

struct GroupXMLDef {
    int32_t uid = 0;
    ZelString bus;
    ZelString name;
    int32_t mode3D = kNotPositioned;
};

struct BankXMLDef {
    static constexpr int32_t kNoLimit = 2147483647;
    static constexpr int32_t kLowestThreshold = -2147483647;
    int32_t uid = 0;
    int32_t behaviour = kNoStealing;
    int32_t voiceLimit = kNoLimit;
    int32_t threshold = kLowestThreshold;
    ZelString name;
};

struct EventXMLDef {
    static constexpr int16_t kAlwaysPlays = 100;
    int32_t uid = 0;
    ZelString label;
    std::list<int32_t, ZelStlAllocator<int32_t>> history;
    std::vector<int32_t, ZelStlAllocator<int32_t>> sounds;
    int16_t type = kEventUnset;
    int16_t historyLength = 0;
    int16_t probability = kAlwaysPlays;
    int16_t position = -1;
    ZelStrings customParams; // entry 0: the minimum re-trigger interval in seconds
    double lastTriggerTime = 0.0;
    ZelString musicState; // "musicstate": the interactive music's state the event asks for; empty: none
};

struct SoundLoadInfo {
    const char* fileName = nullptr; // null: the sound names no file
    int32_t format = kFormatUnset;
    int32_t group = 0;
    int32_t bank = 0;
    int32_t loadingFlags = 0;
};

struct SoundInfo {
    int32_t uid = -1;
    const char* label = nullptr;
    SoundLoadInfo load;
    const ZelStrings* customParams = nullptr;
};

struct SoundPlayInfo {
    int32_t uid = -1;
    const char* label = nullptr;
    int32_t priority = 0;
    int32_t group = 0;
    bool loop = false;
    int32_t group3DMode = kNotPositioned;
    const char* groupBus = nullptr;
    float referenceDistance = 0.0f;
    float maxDistance = 0.0f;
    float rolloff = 0.0f;
    float baseGain = 0.0f;
    float minGainModifier = 0.0f;
    float maxGainModifier = 0.0f;
    bool gainModifierActive = false;
    float basePitch = 0.0f;
    float minPitchModifier = 0.0f;
    float maxPitchModifier = 0.0f;
    bool pitchModifierActive = false;
    const ZelStrings* customParams = nullptr;
};

// The parsed soundpack: sounds, groups, group masks, banks and events by uid, with the event pick
// rules. Strings handed out are the tables' own, valid until the next load.
class SoundPackXML {
public:
    SoundPackXML();
    virtual ~SoundPackXML();
    SoundPackXML(const SoundPackXML&) = delete;
    SoundPackXML& operator=(const SoundPackXML&) = delete;

    // False only when the file cannot be read whole; text that does not parse leaves the tables empty.
    bool Load(const char* path);
    // Parses the text (the tables are cleared first); false when it is not well-formed.
    bool LoadFromText(const char* text);

    bool GetBankInfo(int32_t uid, int32_t& threshold, int32_t& voiceLimit, int32_t& behaviour) const;
    bool GetSoundInfo(int32_t uid, SoundInfo& info) const;
    bool GetSoundLoadInfo(int32_t uid, SoundLoadInfo& info) const;
    bool GetSoundPlayInfo(int32_t uid, SoundPlayInfo& info) const;
    // uid -1 when the label is unknown.
    bool GetSoundLoadInfoByLabel(const char* label, int32_t& uid, SoundLoadInfo& info) const;
    // True with sound -1 when the probability draw fails; false when the interval refuses.
    bool GetEventSound(int32_t eventUid, int32_t& sound, bool applyInterval);
    bool GetEventSoundByLabel(const char* label, int32_t& sound, bool applyInterval);
    bool GetEventCustomParam(const char* label, int32_t index, const char*& text) const;
    // False when the event is unknown or names no music state.
    bool GetEventMusicState(const char* label, const char*& state) const;
    bool GetGroupMask(const char* label, int32_t& mask) const;

    int32_t GetSoundCount() const { return static_cast<int32_t>(sounds_.size()); }
    int32_t GetGroupCount() const { return static_cast<int32_t>(groups_.size()); }
    int32_t GetBankCount() const { return static_cast<int32_t>(banks_.size()); }
    int32_t GetEventCount() const { return static_cast<int32_t>(events_.size()); }
    const EventXMLDef* GetEvent(int32_t uid) const;

private:
    struct CaseLess {
        bool operator()(const ZelString& a, const ZelString& b) const;
    };

    void Clear();
    void ReadSounds(const TiXmlElement& root);
    void ReadGroups(const TiXmlElement& root);
    void ReadGroupMasks(const TiXmlElement& root);
    void ReadBanks(const TiXmlElement& root);
    void ReadEvents(const TiXmlElement& root);
    const SoundXMLDef* FindSound(int32_t uid) const;
    const GroupXMLDef* FindGroup(int32_t uid) const;
    int32_t FindEventUid(const char* label) const;

    std::vector<SoundXMLDef, ZelStlAllocator<SoundXMLDef>> sounds_;
    std::vector<GroupXMLDef, ZelStlAllocator<GroupXMLDef>> groups_;
    std::vector<BankXMLDef, ZelStlAllocator<BankXMLDef>> banks_;
    std::vector<EventXMLDef, ZelStlAllocator<EventXMLDef>> events_;
    std::map<ZelString, int32_t, CaseLess, ZelStlAllocator<std::pair<const ZelString, int32_t>>> labels_;
    std::map<ZelString, int32_t, CaseLess, ZelStlAllocator<std::pair<const ZelString, int32_t>>> groupMasks_;
};

} // namespace zel
