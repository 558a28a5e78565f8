#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Texts that float over the world for a while and then expire.
class FloatingTextContainer {
public:
    void Add(const std::string& text, int32_t lifeMs) { texts_.push_back(Entry{text, lifeMs}); }
    void Update(int32_t ms);
    size_t GetCount() const { return texts_.size(); }

private:
    struct Entry {
        std::string text;
        int32_t remainingMs;
    };
    std::vector<Entry> texts_;
};
