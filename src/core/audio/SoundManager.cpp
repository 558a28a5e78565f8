/*
 * Sits between the game and the audio engine. Init prepares the engine and creates the loader,
 * LoadBanks then reads the soundpack and sets up one volume per group, and StartLoader lets
 * conversions run in the background. From then on Update moves the group volumes and passes
 * changes on to the engine. GetData leads from an event name to a sound and its loaded data, kept
 * in a cache, and LoadData prefers a converted WAV copy to the original file.
 */
#include "core/audio/SoundManager.h"

#include "core/audio/SoundEngine.h"
#include "core/audio/SoundLoaderThread.h"
#include "core/constants/ConstantsTable.h"
#include "core/memory/GameNew.h"
#include "twf/fs/DirIterator.h"
#include "twf/fs/Fs.h"
#include "twf/fs/Path.h"
#include "twf/log/Log.h"
#include "zel/core/ZelEngine.h"
#include "zel/core/ZelRandom.h"
#include "zel/file/FileSystemInterface.h"
#include "zel/file/LoadSoundFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kCachesFolder[] = "../Library/Caches/";
constexpr char kCachedCopiesFolder[] = "../Library/Caches";
constexpr char kBundleDataFolder[] = "./data/";
constexpr char kSoundsFolder[] = "sounds/";
constexpr char kArchiveExtension[] = ".zip";
constexpr uint32_t kArchiveListingFlags = 0xB80; // bundle location, files and folders
constexpr int32_t kDistanceModelId = 2;
constexpr int32_t kInverseClampedModel = 4;
constexpr int32_t kMaxCachedPath = 128;
constexpr uint32_t kAllGroups = 0xFFFFFFFFu;
constexpr float kMillisecondsPerSecond = 1000.0f;

// Bit mask of one group: group 5 gives 32. A number outside 0 to 31 gives 0, which selects no
// group and avoids a shift wider than the mask.
uint32_t groupBit(int32_t group) {
    return group >= 0 && group < SoundManager::kGroupCount ? 1u << group : 0u;
}

bool endsWith(const char* name, const char* suffix) {
    const size_t length = std::strlen(name);
    const size_t suffixLength = std::strlen(suffix);
    return length > suffixLength && std::strcmp(name + length - suffixLength, suffix) == 0;
}

bool fileExists(const char* path) {
    if (FILE* file = std::fopen(path, "rb")) {
        std::fclose(file);
        return true;
    }
    return false;
}

} // namespace

// Constructor and destructor are defined here because the header only declares SoundLoaderThread,
// and the unique_ptr holding it needs the full type.
SoundManager::SoundManager() = default;

SoundManager::~SoundManager() {
    if (loader_) loader_->SetRunning(false);
    loader_.reset();
}

std::string SoundManager::GetCacheSoundsPath() {
    const twf::Fs* fs = twf::Fs::get();
    return std::string(fs ? fs->getDocumentsPath() : "") + kCachesFolder + kSoundsFolder;
}

bool SoundManager::Init() {
    searchPaths_.push_back(GetCacheSoundsPath());
    searchPaths_.push_back(std::string(kBundleDataFolder) + kSoundsFolder);
    zel::ZelEngine* audio = zel::ZelEngineMusicAware::GetEngine();
    audio->Initialize();
    audio->SetGlobal3DParameteri(kDistanceModelId, kInverseClampedModel);
    audio->SetUserMusicGroupMask(
        groupBit(ConstantsTable::GetInstance().Get(ConstantId::MusicGroup).GetInt()));
    // The "mute" option is read before the engine exists.
    audio->SetMasterGain(masterVolume_, 0.0f);
    // The time before this point must not count as elapsed in the first UpdateDuringLoading.
    lastTick_ = zel::ZelEngine::GetTime();
    // The loader can take names from here on, but its thread runs only after StartLoader.
    if (!loader_) loader_.reset(GAME_NEW SoundLoaderThread());
    initialized_ = true;
    return true;
}

void SoundManager::Shutdown() {
    // The loader thread is joined before the engine goes; this waits for a conversion under way to
    // finish.
    StopLoader();
    zel::ZelEngine::DestroyEngine();
    initialized_ = false;
}

void SoundManager::LoadBanks(const std::string& soundPackFile) {
    const std::string cached = GetCacheSoundsPath() + soundPackFile;
    const std::string bundled = std::string(kBundleDataFolder) + kSoundsFolder + soundPackFile;
    const bool loaded = Load(cached.c_str()) || Load(bundled.c_str());
    // A pack that does not parse loads as one without sounds.
    if (GetSoundCount() == 0)
        twf::logf(twf::kStandardError, twf::LogSeverity::Error,
                  "Error: the sound pack %s holds no sound: the game is silent\n", soundPackFile.c_str());
    if (loaded) ApplySoundPack();
}

// Init has to come first: it fills the search paths, and without its loader no sound is queued for
// conversion. A group's number is its index in groups_, and each call appends one entry per group.
void SoundManager::ApplySoundPack() {
    for (int32_t bank = 1; bank < GetBankCount(); ++bank) {
        int32_t threshold = 0, voiceLimit = 0, behaviour = 0;
        if (GetBankInfo(bank, threshold, voiceLimit, behaviour))
            sound_engine::engine().SetPriorityBank(bank, threshold, voiceLimit, behaviour);
        else
            twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "Could not get info for bank %d\n",
                      bank);
        for (int32_t sound = 0; sound < GetSoundCount(); ++sound) {
            zel::SoundLoadInfo info;
            // Just Musepack sounds are queued; the others are loaded in their own format. The
            // queue is a set, so a name met again while it still waits stays a single entry.
            if (GetSoundLoadInfo(sound, info) && info.format == zel::kFormatMusepack && info.fileName &&
                loader_)
                loader_->Enqueue(info.fileName);
        }
    }
    for (int32_t group = 0; group < GetGroupCount(); ++group)
        groups_.push_back(std::make_shared<GroupVolume>());
    zel::FileSystemInterface* files = zel::GetFileSystem();
    if (!files) return;
    for (const std::string& folder : searchPaths_) {
        twf::DirIterator listing;
        for (bool more = listing.open(folder.c_str(), kArchiveListingFlags); more; more = listing.next())
            if (endsWith(listing.entry().name, kArchiveExtension))
                files->AddArchive(listing.entry().path, false, true, false);
    }
}

void SoundManager::StartLoader() {
    // With the constant at zero the queue is emptied only through ProcessPendingDecodes.
    if (loader_ && ConstantsTable::GetInstance().Get(ConstantId::BankLoaderEnabled).GetInt() != 0)
        loader_->start(kLoaderPriority);
}

void SoundManager::StopLoader() {
    if (!loader_) return;
    loader_->SetRunning(false);
    loader_->join();
}

void SoundManager::ProcessPendingDecodes(int64_t budgetMicroseconds) {
    lastDecodeBudget_ = budgetMicroseconds;
    if (loader_) loader_->DecodeFor(budgetMicroseconds);
}

void SoundManager::Update(uint32_t elapsedMs) {
    const float seconds = static_cast<float>(elapsedMs) / kMillisecondsPerSecond;
    for (size_t group = 0; group < groups_.size(); ++group)
        if (groups_[group]->Update(seconds))
            sound_engine::engine().SetGroupGain(groupBit(static_cast<int32_t>(group)),
                                                groups_[group]->GetCurrent(), 0.0f);
    lastTick_ = zel::ZelEngine::GetTime();
}

void SoundManager::UpdateDuringLoading() {
    const double now = zel::ZelEngine::GetTime();
    // A clock that has not advanced gives 0, since a negative time has no place in the unsigned
    // milliseconds; 0.25 seconds gives 250.
    const double elapsed = now > lastTick_ ? now - lastTick_ : 0.0;
    Update(static_cast<uint32_t>(elapsed * kMillisecondsPerSecond));
}

void SoundManager::SetGroupVolume(int32_t group, float volume, bool immediate) {
    if (auto entry = GetGroupVolume(group)) entry->SetVolume(volume, immediate);
}

void SoundManager::FadeOutGroup(int32_t group, float seconds) {
    // A fade-out is a duck to zero, so UnduckGroup is the way back.
    if (auto entry = GetGroupVolume(group)) entry->Duck(seconds, 0.0f);
}

void SoundManager::UnduckGroup(int32_t group) {
    if (auto entry = GetGroupVolume(group)) entry->Unduck();
}

std::shared_ptr<GroupVolume> SoundManager::GetGroupVolume(int32_t group) const {
    // Before a soundpack is applied there are no groups, so the volume calls find nothing and do
    // nothing.
    if (group < 0 || group >= GetGroupVolumeCount()) return nullptr;
    return groups_[group];
}

void SoundManager::StopGroup(int32_t group, float fadeSeconds) {
    sound_engine::engine().StopGroups(groupBit(group), fadeSeconds);
}

void SoundManager::SetMasterVolume(float gain) {
    masterVolume_ = gain;
    if (initialized_) sound_engine::engine().SetMasterGain(gain, 0.0f);
}

void SoundManager::Suspend() {
    ++suspended_;
    if (!initialized_) return;
    // Groups pause before the engine is suspended, and Resume undoes the two in reverse order.
    sound_engine::engine().PauseGroups(kAllGroups, 0.0f);
    sound_engine::engine().Suspend();
}

void SoundManager::Resume() {
    // A Resume without a Suspend leaves the count at zero, so the next Suspend still counts as
    // one.
    if (suspended_ > 0) --suspended_;
    if (!initialized_) return;
    sound_engine::engine().Resume();
    sound_engine::engine().ResumeGroups(kAllGroups, 0.0f);
}

void SoundManager::PauseUserMusic() {
    sound_engine::engine().PauseUserMusic();
}

void SoundManager::SetListener(const float position[3], const float forward[3], const float up[3]) {
    sound_engine::engine().SetListenerPosition(position[0], position[1], position[2]);
    sound_engine::engine().SetListenerOrientation(forward[0], forward[1], forward[2], up[0], up[1], up[2]);
    sound_engine::engine().SetListenerVelocity(0.0f, 0.0f, 0.0f);
}

void SoundManager::GetListenerPosition(float position[3]) const {
    sound_engine::engine().GetListenerPosition(position[0], position[1], position[2]);
}

void SoundManager::GetListenerOrientation(float forward[3], float up[3]) const {
    sound_engine::engine().GetListenerOrientation(forward[0], forward[1], forward[2], up[0], up[1], up[2]);
}

zel::DataHandle SoundManager::GetData(const char* eventName, bool checkInterval) {
    int32_t sound = -1;
    // With checkInterval an event can be refused though it exists, so an empty handle does not
    // prove the name unknown.
    if (!GetEventSoundByLabel(eventName, sound, checkInterval) || sound < 0) return zel::DataHandle();
    auto cached = dataCache_.find(sound);
    if (cached != dataCache_.end()) return cached->second;
    zel::SoundInfo info;
    if (!GetSoundInfo(sound, info)) return zel::DataHandle();
    zel::DataHandle data = LoadData(info.label);
    // The key is the number LoadData stored with the data, or -1 after a failed load.
    const int32_t key = IsDataValid(data) ? sound_engine::engine().GetDataUserData(data) : -1;
    dataCache_.emplace(key, data);
    // After a failure this lookup adds an empty handle under the sound's own number, so later
    // calls find it and do not try the file again.
    return dataCache_[sound];
}

zel::DataHandle SoundManager::LoadData(const char* label) {
    int32_t uid = -1;
    zel::SoundLoadInfo info;
    zel::DataHandle data;
    if (!GetSoundLoadInfoByLabel(label, uid, info) || !info.fileName) return data;
    ++loadCount_;
    char cachedCopy[kMaxCachedPath];
    twf::joinPath(cachedCopy, sizeof(cachedCopy), {kCachedCopiesFolder, info.fileName});
    // The choice is made at load time: data loaded before its conversion is done stays in the
    // original format while it is cached.
    const bool converted = fileExists(cachedCopy);
    // The copy keeps the original's name, so its WAV format is passed explicitly.
    zel::LoadSoundFile(data, converted ? cachedCopy : info.fileName,
                       converted ? zel::kFormatWav : info.format, static_cast<uint32_t>(info.loadingFlags),
                       info.group);
    if (sound_engine::engine().IsDataValid(data)) {
        sound_engine::engine().SetDataPriorityBank(data, info.bank);
        sound_engine::engine().SetDataUserData(data, uid);
    }
    return data;
}

bool SoundManager::IsDataValid(const zel::DataHandle& data) const {
    return sound_engine::engine().IsDataValid(data);
}

float SoundManager::GetDataDuration(const zel::DataHandle& data) const {
    return IsDataValid(data) ? sound_engine::engine().GetDataDuration(data) : 0.0f;
}

float SoundManager::GetEventRandomValue(const char* eventName) const {
    const char* low = nullptr;
    const char* high = nullptr;
    const float a = GetEventCustomParam(eventName, 0, low) && low ? static_cast<float>(std::atof(low)) : 0.0f;
    const float b =
        GetEventCustomParam(eventName, 1, high) && high ? static_cast<float>(std::atof(high)) : 0.0f;
    // The draw runs from 0 to 100. With parameters "2" and "6" a draw of 25 gives 2 + 0.25 * 4 =
    // 3; a missing parameter counts as 0, so an event with neither gives 0.
    const int32_t hundredths = zel::Random() % sound_engine::kHundredths;
    return a + static_cast<float>(hundredths) / 100.0f * (b - a);
}
