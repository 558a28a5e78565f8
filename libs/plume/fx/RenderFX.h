#pragma once

#include "plume/base/HostInterface.h"
#include "plume/base/SmartPtr.h"
#include "plume/fx/CharacterHandle.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumora {
namespace video {
class ITexture;
}
} // namespace lumora

namespace plume {

class ASObject;
class Character;
class Player;
class PlayerContext;
class Root;

// One loaded movie as the game sees it: its Player and Root, the frame advance and the drawing, up to
// four touch cursors turned into pointer events for the characters under them, and the look-up of
// characters by path.
class RenderFX {
public:
    static constexpr int kCursorCount = 4;

    enum InputFlags {
        INPUT_STICKY_FOCUS = 1,
        INPUT_HIT_ROOT_MOVIE = 2,
        INPUT_FOCUS_ON_PRESS = 8,
        INPUT_FLASH_BEHAVIOR = 16,
        INPUT_DRAG_FOCUS = 32,
        INPUT_BLOCK_WHILE_CLICKED = 64,
    };

    enum EventType {
        FOCUS_IN = 0,
        FOCUS_OUT = 1,
        PRESS = 3,
        PRESS_MOVE = 4,
        RELEASE = 5,
        RELEASE_OUTSIDE = 6,
        CLICK = 7,
        ROLL_OVER = 8,
        ROLL_OUT = 9,
        DRAG_OVER = 10,
        DRAG_OUT = 11,
        MOUSE_MOVE = 12,
        CLICKED = 13,
        EVENT_TYPE_COUNT = 14,
    };

    // findCharacters filter bits.
    enum FindFilter {
        FIND_VISIBLE = 1,
        FIND_ENABLED = 2,
        FIND_NAMED = 4,
        FIND_CLIPS = 8,
        FIND_EXACT_NAME = 64,
    };

    struct Event {
        int type = 0;
        Character* target = nullptr;
        int cursor = 0;
        bool handled = false;
        float localX = 0, localY = 0;
        bool pressed = false;
        float stageX = 0, stageY = 0;
        bool buttonDown = false;
    };

    // What a touch reports: screen pixels and whether the finger is down.
    struct CursorInput {
        float x = 0, y = 0;
        bool pressed = false;
    };

    struct CursorState {
        float x = 0, y = 0;
        bool pressed = false;
        smart_ptr<Character> focus;          // receives press and release
        smart_ptr<Character> hover;          // under the cursor at the last state
        smart_ptr<Character> pendingClicked; // its release or click animation is playing
        smart_ptr<Character> pressTarget;
        smart_ptr<Character> clickTarget;
        bool enabled = true;
    };

    class EventListener {
    public:
        virtual ~EventListener() = default;
        virtual void onEvent(Event& event) = 0;
        virtual void onFSCommand(const char* command, const char* arguments) = 0;
        virtual bool canHandleEvent(Event& event) { return true; }
    };

    // The ActionScript 2 method an event calls on its target, or null.
    static const char* methodOfEvent(int type);

    RenderFX();
    virtual ~RenderFX();
    RenderFX(const RenderFX&) = delete;
    RenderFX& operator=(const RenderFX&) = delete;

    // Null context: the library's.
    virtual void load(const char* path, PlayerContext* context = nullptr);
    virtual void unload();
    virtual void update(int milliseconds, bool catchUp = false);
    virtual void onReceiveCursorState(const CursorInput& input, int index);
    virtual void forceFlashInputBehavior(bool on);

    void display(int mode = 0);
    void setViewport(int x, int y, int width, int height, int scaleMode);
    void forceViewport(int x, int y, int width, int height, int scaleMode);

    // Index 0-3.
    CursorState* getCursorState(int index) { return &cursors_[index]; }
    void enableCursor(int index, bool enabled) { cursors_[index].enabled = enabled; }
    int getFlags() const { return flags_; }
    void setFlags(int flags) { flags_ = flags; }
    void setListener(EventListener* listener) { listener_ = listener; }

    const CharacterHandle& getRootHandle() const { return rootHandle_; }
    Root* getRoot() const { return root_.get(); }
    Player* getPlayer() const { return player_.get(); }
    const std::string& getName() const { return name_; }

    // Empty when nothing matches. A dotted path matches its names in order at any depth below each
    // other, breadth first; names compare with case.
    CharacterHandle find(const char* path, const CharacterHandle& parent = CharacterHandle());
    Character* findCharacter(const char* path, Character* parent);
    // The start character and its subtree, depth first, that pass the filter bits and contain (or with
    // FIND_EXACT_NAME equal) the pattern; the count.
    int findCharacters(std::vector<CharacterHandle>* out, const CharacterHandle& start, const char* pattern,
                       int filter);

    // The glyphs of every text field under the handle (the root when empty); true.
    bool preloadGlyphs(const CharacterHandle& start = CharacterHandle());
    // While on, text fields draw after the rest of the movie, or when displayDeferredTexts is called.
    void setDeferTextDisplay(bool on);
    void displayDeferredTexts();
    // Every exported bitmap of the name in the loaded movies draws the texture, at the size when given.
    void setExportedBitmapTexture(const char* name, lumora::video::ITexture* texture,
                                  const HostInterface::Size* size = nullptr);

    void onFSCommand(const char* command, const char* arguments);
    void dispatchEvent(Event& event);
    void setFocus(Character* character, int index);

protected:
    bool isAS3() const;
    // The new Player of a load, before the movie's file is read.
    virtual void onPlayerCreated(Player*) {}

private:
    struct SearchEntry {
        Character* character;
        const char* path;
    };
    Character* searchByNames(Character* start, const char* path);
    void collect(std::vector<CharacterHandle>* out, Character* character, const char* pattern, int filter);
    // Offered events go to the listener's canHandleEvent first.
    void offer(int type, Character* target, int index, const Point& stage);
    void send(int type, Character* target, int index, const Point& stage);
    Event makeEvent(int type, Character* target, int index, const Point& stage) const;
    Character* hitTest(const Point& point);
    void adoptSuccessorRoot();
    void releaseCursorReferences(bool pendingToo);
    bool playLabel(Character* character, const char* label);

    std::vector<SearchEntry> queue_;
    std::vector<SearchEntry> next_;
    smart_ptr<Player> player_;
    smart_ptr<Root> root_;
    CharacterHandle rootHandle_;
    std::string name_;
    int savedFlags_ = 0;
    CursorState cursors_[kCursorCount];
    int flags_ = 0;
    EventListener* listener_ = nullptr;
};

} // namespace plume
