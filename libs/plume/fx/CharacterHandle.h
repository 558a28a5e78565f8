#pragma once

#include "plume/ASValue.h"
#include "plume/base/Point.h"
#include "plume/base/Rect.h"
#include "plume/base/WeakPtr.h"
#include "plume/display/Character.h"

namespace plume {

class RenderFX;
struct CxForm;
struct Matrix;

// The game's hold on one display object of a movie: a weak reference that never keeps the object
// alive, and the movie object it belongs to. Every operation on a handle whose object is gone, or on
// an object of the wrong kind, does nothing and answers its neutral value.
class CharacterHandle {
public:
    CharacterHandle() = default;
    explicit CharacterHandle(Character* character) { setCharacter(character); }
    // The value's object when it is a display object.
    explicit CharacterHandle(const ASValue& value);
    // A duplicate of the source clip beside it, under a name at a depth; empty when there is none.
    CharacterHandle(const CharacterHandle& source, const char* name, int depth);
    CharacterHandle(const CharacterHandle& other) { *this = other; }
    CharacterHandle& operator=(const CharacterHandle& other);

    void setCharacter(Character* character);
    // The object while it lives.
    Character* getCharacter() const { return character_.get(); }
    bool isValid() const { return getCharacter() != nullptr; }
    // Recorded when the handle was set, whether the object lives or not.
    RenderFX* getRenderFX() const { return owner_; }
    CharacterHandle getParent() const;

    bool operator==(const Character* character) const { return getCharacter() == character; }
    bool operator!=(const Character* character) const { return getCharacter() != character; }
    bool operator==(const CharacterHandle& other) const { return getCharacter() == other.getCharacter(); }

    void setMember(const String& name, const ASValue& value);
    ASValue getMember(const String& name) const;
    ASValue invokeMethod(const char* name, const ASValue* args = nullptr, int argCount = 0) const;
    void setDisplayCallback(Character::DisplayCallback callback, void* userData);

    // Clips only: the label's frame, playing or stopped; false when the label is missing.
    bool gotoAndPlay(const char* label);
    bool gotoAndStop(const char* label);
    // -1 without the label.
    int getFrameForLabel(const char* label) const;
    void gotoFrameAndPlay(int frame);
    void gotoFrameAndStop(int frame);
    int getCurrentFrame() const;
    // The label of the frame the clip stands on or of the last labelled one before it; empty without.
    String getCurrentLabel() const;
    bool isPlaying() const;

    bool isVisible() const;
    void setVisible(bool visible);
    // A clip is enabled when it and every ancestor are.
    bool isEnabled() const;
    void setEnabled(bool enabled);
    int getNextHighestDepth() const;

    Point getPosition() const;
    // Only the translation changes: scale, rotation and skew stay.
    void setPosition(const Point& point);
    void setX(float x);
    void setY(float y);
    void setMatrix(const Matrix& matrix);
    Rect getBound() const;
    // Not a finite alpha counts as 0.
    void setAlpha(float alpha);
    void setCxForm(const CxForm& cxform);

    // Text fields only: the current text (empty otherwise); plain or HTML text, also written to the
    // field's bound variable; the glyphs of its text into the glyph cache.
    const String& getText() const;
    void setText(const String& text);
    void setHtmlText(const String& html);
    void preloadGlyphs();
    // A movie or picture loaded in place of the object, as ActionScript's loadMovie aimed at it; what
    // now stands there, or null.
    Character* loadMovie(const char* url);

private:
    // The clip the handle holds, or null.
    class SpriteInstance* getClip() const;
    // The text field the handle holds, or null.
    class EditTextCharacter* getTextField() const;
    bool gotoLabel(const char* label, int playState);

    RenderFX* owner_ = nullptr;
    weak_ptr<Character> character_;
};

} // namespace plume
