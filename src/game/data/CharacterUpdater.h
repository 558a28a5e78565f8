#pragma once

#include <boost/intrusive_ptr.hpp>

#include <cstddef>
#include <vector>

class CharacterInstance;

// The characters of the current gameplay state, updated once per frame unless paused. Characters are
// appended and stay listed until the list is cleared.
class CharacterUpdater {
public:
    CharacterUpdater();
    ~CharacterUpdater();
    CharacterUpdater(const CharacterUpdater&) = delete;
    CharacterUpdater& operator=(const CharacterUpdater&) = delete;

    void Add(const boost::intrusive_ptr<CharacterInstance>& character);
    void SetPaused(bool paused) { paused_ = paused; }
    bool IsPaused() const { return paused_; }
    // Each character's update in list order; nothing while paused.
    void Update(float seconds);

    void Clear();
    size_t GetCount() const { return characters_.size(); }
    const std::vector<boost::intrusive_ptr<CharacterInstance>>& GetCharacters() const { return characters_; }

private:
    std::vector<boost::intrusive_ptr<CharacterInstance>> characters_;
    bool paused_ = false;
};

// Stops or resumes the per-frame update of the current game's characters.
void SetSimulationPaused(bool paused);
