#pragma once

#include <cstdint>
#include <map>
#include <string>

// The program-wide names of sound keys: a name such as "Sound:Hurt" and the key of the 3D objects'
// sound maps it stands for. Empty at start-up; the monster templates fill it. It lives until exit.
class SoundKeyTable {
public:
    static constexpr int32_t kNoKey = -1;

    static SoundKeyTable& GetInstance();

    // A name that is already there keeps its first key.
    void Add(const std::string& name, int32_t key);
    // The key of a name, or kNoKey.
    int32_t Find(const std::string& name) const;
    bool IsEmpty() const { return keys_.empty(); }
    size_t GetCount() const { return keys_.size(); }

private:
    SoundKeyTable() = default;

    std::map<std::string, int32_t> keys_;
};
