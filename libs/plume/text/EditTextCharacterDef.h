#pragma once

#include "plume/base/Color.h"
#include "plume/base/Rect.h"
#include "plume/base/SmartPtr.h"
#include "plume/base/String.h"
#include "plume/display/CharacterDef.h"
#include "plume/text/TextCharacterDef.h"

namespace plume {

class Font;
class MovieDefinition;
class Stream;

// The definition of a dynamic or input text field: from DefineEditText, or made at run time by
// createTextField and the TextField constructor. Lengths are pixels.
class EditTextCharacterDef : public CharacterDef {
public:
    enum Alignment { ALIGN_LEFT = 0, ALIGN_RIGHT = 1, ALIGN_CENTER = 2, ALIGN_JUSTIFY = 3 };
    // Longest initial text kept from between tags.
    static constexpr int kMaxReducedText = 1023;

    // DefineEditText's: the font comes from the movie by id.
    EditTextCharacterDef(Player* player, MovieDefinition* movie);
    // A run-time field: bounds (0, width, 0, height) and a device font.
    EditTextCharacterDef(Player* player, float width, float height);
    ~EditTextCharacterDef() override;

    void getBound(Rect* bound) const override { *bound = bounds; }
    // Resolves the font by id first; null without a Player.
    Character* createCharacterInstance(Character* parent, int id) override;
    void csmTextSetting(Stream* in, int tagCode) override { csm.read(in); }
    // The tag body after the character id.
    void read(Stream* in);

    MovieDefinition* movie = nullptr;
    Rect bounds;
    String variableName;
    bool wordWrap = false;
    bool multiline = false;
    bool password = false;
    bool readOnly = false;
    bool autoSize = false;
    bool noSelect = false;
    bool border = false;
    bool html = false;
    bool useOutlines = false;
    int fontId = -1;
    smart_ptr<Font> font;
    float textHeight = 12.0f;
    Color color;
    int maxLength = 0;
    int alignment = ALIGN_LEFT;
    float leftMargin = 0;
    float rightMargin = 0;
    float indent = 0;
    float leading = 0;
    String initialText;
    CsmSettings csm;
};

// The text between the nearest '>' before the first "</" and that "</"; the text itself without either.
String reduceInitialText(const String& text);

} // namespace plume
