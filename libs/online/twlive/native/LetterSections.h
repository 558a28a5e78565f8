#pragma once

#include "online/twlive/native/TextFold.h"

#include <array>
#include <string>
#include <vector>

namespace twlive {

constexpr size_t kLetterSections = 27; // "A" to "Z", then "#"

// The side index of the portal's lists.
inline const std::array<std::string, kLetterSections>& letterSectionTitles() {
    static const std::array<std::string, kLetterSections> titles = [] {
        std::array<std::string, kLetterSections> made;
        for (size_t letter = 0; letter + 1 < kLetterSections; ++letter)
            made[letter] = std::string(1, char('A' + letter));
        made.back() = "#";
        return made;
    }();
    return titles;
}

// The section of a name: its first letter without regard to case or accents, else "#".
inline size_t letterSectionOf(const std::string& name) {
    const std::string folded = foldCaseAndDiacritics(name);
    if (!folded.empty() && folded[0] >= 'a' && folded[0] <= 'z') return size_t(folded[0] - 'a');
    return kLetterSections - 1;
}

// The items whose names hold the text anywhere, without regard to case or accents, in list order.
template <class Item, class NameOf>
std::vector<Item> matchingItems(const std::vector<Item>& items, const std::string& text, NameOf nameOf) {
    const std::string wanted = foldCaseAndDiacritics(text);
    std::vector<Item> matches;
    for (const Item& item : items)
        if (foldCaseAndDiacritics(nameOf(item)).find(wanted) != std::string::npos) matches.push_back(item);
    return matches;
}

} // namespace twlive
