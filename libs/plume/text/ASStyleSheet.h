#pragma once

#include "plume/base/String.h"
#include "plume/script/ASObject.h"

#include <utility>
#include <vector>

namespace plume {

// A style sheet of class styles, each an ordered list of CSS properties whose values stay text; the
// HTML reader decides what a field makes of them. Names match without case.
class ASStyleSheet : public ASObject {
public:
    struct Style {
        std::vector<std::pair<StringI, String>> properties; // in the order first read

        // Replaces the value of a property already there.
        void set(const String& name, const String& value);
        const String* find(const char* name) const;
    };

    explicit ASStyleSheet(Player* player) : ASObject(player) {}

    bool is(int classId) const override;
    const char* toString() override { return "[object StyleSheet]"; }

    const Style* findStyle(const String& name) const;
    // Replaces a style of that name.
    void setStyle(const String& name, const Style& style);
    void clearStyles() { styles_.clear(); }
    int styleCount() const { return int(styles_.size()); }

private:
    std::vector<std::pair<StringI, Style>> styles_;
};

// The CSS a style sheet reads: class rules only, ".name { property: value; ... }".
class CSSReader {
public:
    // Replaces every style of the sheet; a rule cut short ends the reading, keeping those before it.
    static void parse(ASStyleSheet* sheet, const char* text);
    // The properties of one rule's block, from `begin` up to `end`.
    static void parseStyle(ASStyleSheet::Style* style, const char* begin, const char* end);
};

} // namespace plume
