#pragma once

#include "core/memory/GameNew.h"
#include "plume/fx/CharacterHandle.h"
#include "plume/fx/RenderFX.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Items that each wrap one clip of a movie: the template clip of a name, found inside the container
// clip, and its duplicates, made on demand beside it ("name_01", "name_02", ...). One list per
// template name in creation order; lists only grow, and the pool owns every item. An item is built
// from (movie, clip handle) and answers IsFree() and GetClip().
template <class Item> class ClipPool {
public:
    explicit ClipPool(const char* containerName) : containerName_(containerName) {}
    ~ClipPool() { DestroyAll(); }
    ClipPool(const ClipPool&) = delete;
    ClipPool& operator=(const ClipPool&) = delete;

    // The first free item of the name, growing the list by the step when there is none (the first
    // call of a name makes the step's items at once); null when the movie lacks the template.
    Item* Find(const std::string& name, plume::RenderFX* movie, int32_t step) {
        if (!lists_.count(name) && step > 0) Create(name, movie, step);
        std::vector<Item*>& list = lists_[name];
        for (Item* item : list)
            if (item->IsFree()) return item;
        return step > 0 ? Create(name, movie, int32_t(list.size()) + step) : nullptr;
    }

    // Makes items until the name's list holds `total`; the first item made, or null. Every duplicate
    // of one call copies the list's last clip as it was when the call began.
    Item* Create(const std::string& name, plume::RenderFX* movie, int32_t total) {
        if (total <= 0 || !movie) return nullptr;
        Item* first = nullptr;
        auto known = lists_.find(name);
        if (known == lists_.end()) {
            if (!container_.isValid()) {
                container_ = movie->find(containerName_, movie->getRootHandle());
                container_.setVisible(true);
            }
            const plume::CharacterHandle templateClip = movie->find(name.c_str(), container_);
            if (!templateClip.isValid()) return nullptr;
            first = GAME_NEW Item(movie, templateClip);
            known = lists_.emplace(name, std::vector<Item*>{first}).first;
        }
        std::vector<Item*>& list = known->second;
        if (list.empty()) return first;
        const plume::CharacterHandle source = list.back()->GetClip();
        const plume::CharacterHandle parent = source.getParent();
        for (size_t index = list.size(); index < size_t(total); ++index) {
            plume::CharacterHandle copy(source, duplicateName(name, index).c_str(),
                                        parent.getNextHighestDepth());
            copy.setVisible(false);
            list.push_back(GAME_NEW Item(movie, copy));
            if (!first) first = list.back();
        }
        return first;
    }

    template <class Visit> void ForEach(Visit visit) {
        for (auto& [name, list] : lists_)
            for (Item* item : list)
                visit(item);
    }

    void DestroyAll() {
        ForEach([](Item* item) { delete item; });
        lists_.clear();
    }

    // The clip name of the item at a list index: the template's name, "_" and the index in two digits.
    static std::string duplicateName(const std::string& name, size_t index) {
        return name + "_" + char('0' + index / 10) + char('0' + index % 10);
    }

private:
    const char* containerName_;
    std::map<std::string, std::vector<Item*>> lists_;
    plume::CharacterHandle container_;
};
