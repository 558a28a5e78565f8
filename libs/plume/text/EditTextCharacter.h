#pragma once

#include "plume/base/Color.h"
#include "plume/base/Rect.h"
#include "plume/base/SmartPtr.h"
#include "plume/base/String.h"
#include "plume/base/Transform.h"
#include "plume/display/Character.h"
#include "plume/text/Font.h"
#include "plume/text/TextCharacterDef.h"

#include <vector>

namespace plume {

class EditTextCharacterDef;
class FillStyle;
struct Filter;

// A dynamic or input text field: its text (plain or HTML), laid out into glyph records whenever the text
// or the format changes, the variable it is bound to, keyboard focus with a caret, and its border and
// filter passes when drawn.
class EditTextCharacter : public Character {
public:
    // One run's look.
    struct TextAttributes {
        smart_ptr<Font> font;
        int size = 0; // pixels
        Color color;
        bool underline = false;
    };

    static constexpr int kSetFocusEvent = 20;
    static constexpr int kKillFocusEvent = 21;
    // Missing-glyph lines logged in a process, at most.
    static constexpr int kMaxMissingGlyphLogs = 10;
    // Space the layout keeps inside the bounds, from each edge.
    static constexpr float kGutter = 2.0f;

    EditTextCharacter(Player* player, Character* parent, EditTextCharacterDef* definition, int id);
    ~EditTextCharacter() override;

    bool is(int classId) const override;
    const char* toString() override { return getText().c_str(); }
    bool setStandardMember(int id, const ASValue& value) override;
    bool getStandardMember(int id, ASValue* out) override;
    // The text-field methods first, then the object's own members.
    bool getMemberByName(const String& name, ASValue* out) override;
    bool onEvent(const EventId& event) override;
    // Pulls the bound variable.
    void advance(float seconds) override;
    Character* getTopmostMouseEntity(float x, float y) override;
    bool hitTest(float x, float y, bool shapeFlag) override;
    void display() override;
    CharacterDef* getCharacterDef() override;
    bool canHandleMouseEvent() override;

    // Back to the definition's format and initial text.
    void resetFormat();
    // Stores the text cut to the maximum length and lays it out; the same text changes nothing.
    void setText(const String& text, bool html);
    // setText, then the bound variable gets the text.
    void setTextValue(const String& text, bool html);
    // The bound variable's string when it has one (any other value counts as empty), else the text.
    const String& getText();
    bool isHtml() const { return html_; }
    // The stored text, without asking the bound variable.
    const String& rawText() const { return text_; }
    // The members of a TextFormat object that it has.
    void setTextFormat(ASObject* format);
    void drawCaret();
    // Renders every glyph of the records into the glyph caches, for each filter and plain.
    void preloadGlyphs();
    // The same for one filter, or none.
    void preloadRecordGlyphs(const Filter* filter);

    // Layout.
    void formatText();
    void appendText(const String& text, const TextAttributes& run, bool entities);
    void insertImage(const String& name, int width, int height);
    // The field's own format as the bottom run of HTML text.
    TextAttributes defaultAttributes() const;

    const std::vector<TextGlyphRecord>& records() const { return records_; }
    // Forgets the laid-out glyphs (they point into the glyph providers' tables) until the next layout.
    void dropGlyphRecords() { records_.clear(); }
    const Rect& textExtents() const { return extents_; }
    const Rect& bounds() const { return bounds_; }
    float caretX() const { return caretX_; }
    float caretY() const { return caretY_; }
    int cursor() const { return cursor_; }
    bool hasFocus() const { return focused_; }
    EditTextCharacterDef* definition() const { return definition_.get(); }
    ASObject* styleSheet() const { return styleSheet_.get(); }

    // Format, as setTextFormat and getTextFormat see it.
    Color color;
    float textHeight = 0;
    smart_ptr<Font> font;
    int alignment = 0;
    float leftMargin = 0;
    float rightMargin = 0;
    float indent = 0;
    float leading = 0;
    float letterSpacing = 0;
    bool imageWrapWidthOnly = false;
    Color background{255, 255, 255, 255};

    // How many missing-glyph lines are left to log in this process; tests start again.
    static void resetMissingGlyphLog();

protected:
    void markReferences(array<ASObject*>* pending) override;

private:
    struct LineState;

    void writeBoundVariable();
    bool pressKey(uint32_t code);
    // The field's own handler of that name, with one undefined argument.
    void callFocusHandler(const char* name);
    void focus();
    void blur();
    void drawBorder();
    void drawFilterPasses(const Point& origin, bool* plainReplaced);
    float lineLimit() const;
    float lineOrigin() const;
    // Shifts the records of the line from `from` on for alignment, given the line's end.
    void alignLine(int from, float lineEnd);
    // A new run's baseline on the current line: a lower one lowers the line's records when `lower`
    // allows, a higher one takes the line's.
    float settleBaseline(float baseline, bool lower);
    TextGlyphRecord& openRecord(const TextAttributes& run, float x, float y);
    void wrapLine(const TextAttributes& run, LineState& line);

    smart_ptr<EditTextCharacterDef> definition_;
    std::vector<TextGlyphRecord> records_;
    Rect extents_;
    String text_;
    bool html_ = false;
    bool focused_ = false;
    int cursor_ = 0;
    float caretX_ = 0;
    float caretY_ = 0;
    float penX_ = 0;
    float penY_ = 0;
    float lineEnd_ = 0; // the pen at the end of the last run
    int lineStart_ = 0;
    int breakRecord_ = -1;
    int breakGlyph_ = -1;
    Rect bounds_;
    bool transformSaved_ = false;
    Transform savedTransform_;
    smart_ptr<ASObject> styleSheet_;
};

// An opaque colour from 0xRRGGBB.
Color opaqueColor(uint32_t rgb);

// "left", "right", "center" or "justify"; null for another alignment.
const char* alignmentName(int alignment);

} // namespace plume
