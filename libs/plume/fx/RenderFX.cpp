/*
 * Drives one loaded movie and turns cursor states into pointer events. load makes the Player first
 * and then the Root that drawing, input and the look-up by path need. onReceiveCursorState
 * compares a new state with the last one, moves the focus and sends the resulting events through
 * dispatchEvent, to the listener first and then to the script method. A click whose animation
 * still plays waits in pendingClicked until update finds the character stopped. The other cursor
 * references are dropped whenever the root is replaced or unloaded.
 */
#include "plume/fx/RenderFX.h"

#include "plume/base/Point.h"
#include "plume/display/SpriteInstance.h"
#include "plume/display/TargetPaths.h"
#include "plume/movie/BitmapCharacter.h"
#include "plume/movie/MovieDefinition.h"
#include "plume/player/Player.h"
#include "plume/player/Root.h"
#include "plume/render/RenderHandler.h"
#include "plume/script/ClassIds.h"

#include <cstring>

namespace plume {

namespace {

constexpr float kMillisecondsPerSecond = 1000.0f;

// Indexed by EventType, so the order must follow the enum. A null entry has no script method:
// PRESS_MOVE (4), CLICK (7) and MOUSE_MOVE (12) reach the listener alone.
const char* const kEventMethods[RenderFX::EVENT_TYPE_COUNT] = {
    "on_focus_in", "on_focus_out", nullptr,     "onPress",    nullptr,     "onRelease", "onReleaseOutside",
    nullptr,       "onRollOver",   "onRollOut", "onDragOver", "onDragOut", nullptr,     "on_clicked",
};

SpriteInstance* asClip(Character* character) {
    return character && character->is(CLASS_SPRITE_INSTANCE) ? static_cast<SpriteInstance*>(character)
                                                             : nullptr;
}

bool takesMouse(Character* character) {
    return character && character->canHandleMouseEvent();
}

} // namespace

const char* RenderFX::methodOfEvent(int type) {
    return type >= 0 && type < EVENT_TYPE_COUNT ? kEventMethods[type] : nullptr;
}

RenderFX::RenderFX() = default;

// unload leaves pendingClicked in place, so the second call releases those references too.
RenderFX::~RenderFX() {
    unload();
    releaseCursorReferences(true);
}

bool RenderFX::isAS3() const {
    return player_ && player_->isAS3();
}

// The Player gets its back link and onPlayerCreated before loadFile, so a subclass can prepare it
// before the movie is read. The work directory keeps its separator: "ui/menu.swf" gives "ui/".
// When loading fails the Player stays but root_ is null, which the other methods check.
void RenderFX::load(const char* path, PlayerContext*) {
    name_ = path ? path : "";
    player_ = new Player;
    player_->setRenderFX(this);
    onPlayerCreated(player_.get());
    const size_t slash = name_.find_last_of("/\\");
    if (slash != std::string::npos) player_->setWorkdir(name_.substr(0, slash + 1).c_str());
    root_ = player_->loadFile(name_.c_str());
    if (!root_) return;
    rootHandle_.setCharacter(isAS3() ? static_cast<Character*>(player_->getStage()) : root_->getRootMovie());
}

void RenderFX::releaseCursorReferences(bool pendingToo) {
    for (CursorState& cursor : cursors_) {
        cursor.focus = nullptr;
        cursor.hover = nullptr;
        cursor.pressTarget = nullptr;
        cursor.clickTarget = nullptr;
        if (pendingToo) cursor.pendingClicked = nullptr;
    }
}

// The link back to this object is cleared before the Player is released, because another holder of
// a reference may keep the Player alive longer. Null members are tolerated, so a second call or
// one before load does no harm.
void RenderFX::unload() {
    if (RenderHandler* handler = getRenderHandler()) handler->reset();
    releaseCursorReferences(false);
    root_ = nullptr;
    if (player_) player_->setRenderFX(nullptr);
    player_ = nullptr;
    name_.clear();
    rootHandle_.setCharacter(nullptr);
}

void RenderFX::update(int milliseconds, bool catchUp) {
    if (!root_) return;
    root_->advance(float(milliseconds) / kMillisecondsPerSecond, catchUp);
    adoptSuccessorRoot();
    if (flags_ & INPUT_FLASH_BEHAVIOR) return;
    for (int i = 0; i < kCursorCount; ++i) {
        // The local reference keeps the character alive after its slot is cleared. Clearing comes
        // before the dispatch so that a click which the handler leaves pending is not wiped out.
        smart_ptr<Character> pending = cursors_[i].pendingClicked;
        if (!pending || pending->getPlayState() != Character::STOPPED) continue;
        Event event;
        event.type = CLICKED;
        event.target = pending.get();
        event.cursor = i;
        cursors_[i].pendingClicked = nullptr;
        dispatchEvent(event);
    }
}

// A movie loaded into _root during the advance took the old root's place: the new root keeps the
// viewport and becomes the one drawn, advanced and handed the input.
void RenderFX::adoptSuccessorRoot() {
    // The viewport is a reference into the old root, so it must be handed on before root_ is
    // replaced. Pending clicks survive the change, and update can still deliver them.
    const smart_ptr<Root> next = root_->takeSuccessor();
    if (!next) return;
    const Root::Area& viewport = root_->getViewport();
    next->setViewport(viewport.x, viewport.y, viewport.width, viewport.height, root_->getScaleMode());
    releaseCursorReferences(false);
    root_ = next;
    rootHandle_.setCharacter(isAS3() ? static_cast<Character*>(player_->getStage()) : root_->getRootMovie());
}

void RenderFX::display(int) {
    if (root_) root_->display();
}

void RenderFX::setViewport(int x, int y, int width, int height, int scaleMode) {
    if (root_) root_->setViewport(x, y, width, height, scaleMode);
}

void RenderFX::forceViewport(int x, int y, int width, int height, int scaleMode) {
    if (root_) root_->setViewportForced(x, y, width, height, scaleMode);
}

// The local position is the stage point taken back through the target's world matrix: for a target
// merely shifted by (100, 50), stage (130, 70) becomes (30, 20). The pressed state is already the
// new one, so a RELEASE carries false. The index must be in range.
RenderFX::Event RenderFX::makeEvent(int type, Character* target, int index, const Point& stage) const {
    Event event;
    event.type = type;
    event.target = target;
    event.cursor = index;
    event.pressed = event.buttonDown = cursors_[index].pressed;
    event.stageX = stage.x;
    event.stageY = stage.y;
    if (target) {
        Matrix inverse;
        inverse.setInverse(target->getWorldMatrix());
        const Point local = inverse.transform(stage);
        event.localX = local.x;
        event.localY = local.y;
    }
    return event;
}

void RenderFX::send(int type, Character* target, int index, const Point& stage) {
    Event event = makeEvent(type, target, index, stage);
    dispatchEvent(event);
}

// A refusal by the listener drops the event altogether: the script method is not called either.
void RenderFX::offer(int type, Character* target, int index, const Point& stage) {
    Event event = makeEvent(type, target, index, stage);
    if (!listener_ || listener_->canHandleEvent(event)) dispatchEvent(event);
}

bool RenderFX::playLabel(Character* character, const char* label) {
    CharacterHandle handle(character);
    return handle.gotoAndPlay(label);
}

void RenderFX::dispatchEvent(Event& event) {
    if (listener_) {
        listener_->onEvent(event);
        if (event.handled) return;
    }
    // Movies of the third script version take their pointer events through the script engine.
    if (isAS3()) return;
    const char* method = methodOfEvent(event.type);
    if (!method || !event.target) return;
    // The handler may remove its own target from the movie; this reference keeps the character
    // alive until the call returns.
    const smart_ptr<Character> held(event.target);
    ASValue result;
    invokeHandler(&result, event.target, method, nullptr, 0);
}

// The old character gets its label and FOCUS_OUT before the new one gets FOCUS_IN. With Flash
// behavior only the reference changes, without labels or events. Setting the same character again
// does nothing.
void RenderFX::setFocus(Character* character, int index) {
    CursorState& cursor = cursors_[index];
    if (character == cursor.focus.get()) return;
    const bool flash = flags_ & INPUT_FLASH_BEHAVIOR;
    if (!flash && cursor.focus && cursor.focus->isEnabled()) {
        const smart_ptr<Character> old = cursor.focus;
        playLabel(old.get(), "focus_out");
        Event event;
        event.type = FOCUS_OUT;
        event.target = old.get();
        event.cursor = index;
        dispatchEvent(event);
    }
    cursor.focus = character;
    if (flash || !character) return;
    Event event;
    event.type = FOCUS_IN;
    event.target = character;
    event.cursor = index;
    // A refused character leaves the cursor with no focus at all; the previous one has already
    // lost it.
    if (listener_ && !listener_->canHandleEvent(event)) {
        cursor.focus = nullptr;
        return;
    }
    playLabel(character, "focus_in");
    dispatchEvent(event);
}

// Needs a root. In movies of the third script version a miss falls back to the root movie, while
// in others a character that takes no mouse events counts as a miss.
Character* RenderFX::hitTest(const Point& point) {
    Character* start = (flags_ & INPUT_HIT_ROOT_MOVIE) ? root_->getRootMovie() : rootHandle_.getCharacter();
    Character* target = start ? root_->pick(point.x, point.y, start) : nullptr;
    if (isAS3()) return target ? target : root_->getRootMovie();
    return takesMouse(target) ? target : nullptr;
}

// Position and pressed state are stored before the early returns, so that the next state is
// compared with the real last one. A finger that went down while the cursor was disabled therefore
// causes no PRESS when the cursor is enabled in mid-touch.
void RenderFX::onReceiveCursorState(const CursorInput& input, int index) {
    if (index < 0 || index >= kCursorCount) return;
    CursorState& cursor = cursors_[index];
    const float oldX = cursor.x, oldY = cursor.y;
    const bool wasPressed = cursor.pressed;
    cursor.x = input.x;
    cursor.y = input.y;
    cursor.pressed = input.pressed;
    if (!root_) return;
    Point point(input.x, input.y);
    root_->screenToMovie(&point);
    if (!cursor.enabled || !rootHandle_.isValid()) return;
    if ((flags_ & INPUT_BLOCK_WHILE_CLICKED) && cursor.pendingClicked) return;
    root_->notifyMouseState(int(point.x), int(point.y), 0);

    const bool moved = input.x != oldX || input.y != oldY;
    const bool dragging = input.pressed && moved;
    const bool justPressed = input.pressed && !wasPressed;
    const bool justReleased = wasPressed && !input.pressed;
    // Counted references hold the target and the focus, since the handlers called below may remove
    // either from the movie.
    const smart_ptr<Character> target = hitTest(point);
    Character* t = target.get();

    const smart_ptr<Character> before = cursor.focus;
    const bool dragFocus = (flags_ & INPUT_DRAG_FOCUS) && dragging && t;
    // While a press is held the focus stays with the pressed character unless INPUT_DRAG_FOCUS
    // moves it. Press A, slide to B and release: the focus is still A but the target is B, which
    // gives A a RELEASE_OUTSIDE.
    if (!cursor.pressTarget || isAS3()) {
        if (justPressed || !(flags_ & INPUT_FOCUS_ON_PRESS) || dragFocus) setFocus(t, index);
    } else if (dragFocus) {
        setFocus(t, index);
    }
    const smart_ptr<Character> focus = cursor.focus;
    Character* f = focus.get();

    // Pressing or releasing with another character in focus cancels the waiting click: if A still
    // plays its animation when B is pressed, A gets no CLICKED.
    if ((justPressed || justReleased) && cursor.pendingClicked.get() != f) cursor.pendingClicked = nullptr;
    if (cursor.pressTarget && !takesMouse(cursor.pressTarget.get())) cursor.pressTarget = nullptr;
    if (t && moved) offer(MOUSE_MOVE, t, index, point);
    // Rolls follow a change of focus, not of the target alone. ROLL_OUT goes to the character
    // under the cursor at the last state, so hover must not be updated before this.
    if (f != before.get()) {
        if (takesMouse(cursor.hover.get())) offer(ROLL_OUT, cursor.hover.get(), index, point);
        if (takesMouse(t)) offer(ROLL_OVER, t, index, point);
    }
    // Leaving the focused character during a drag gives one DRAG_OUT, and coming back one
    // DRAG_OVER; further moves on the same side give neither, as hover then agrees with the
    // target.
    if (dragging && f && takesMouse(f)) {
        Character* hover = cursor.hover.get();
        if (hover == f && t != f) offer(DRAG_OUT, f, index, point);
        if (hover != f && t == f) offer(DRAG_OVER, f, index, point);
    }
    cursor.hover = t;
    if (!takesMouse(f)) return;

    const bool flash = flags_ & INPUT_FLASH_BEHAVIOR;
    const bool sticky = flags_ & INPUT_STICKY_FOCUS;
    if (justPressed) {
        if (!sticky && !t) {
            setFocus(nullptr, index);
            cursor.pressTarget = nullptr;
            return;
        }
        // The label plays before the event, so a handler that sends the clip to another frame has
        // the last word.
        if (!flash) playLabel(f, "pressed");
        send(PRESS, f, index, point);
        // clickTarget is set by a press alone, while a drag also moves pressTarget. Press A, drag
        // the focus to B and release there: B gets RELEASE but no CLICK, because clickTarget is
        // still A.
        cursor.pressTarget = cursor.clickTarget = f;
    } else if (justReleased) {
        if (!sticky && f != t) {
            send(RELEASE_OUTSIDE, f, index, point);
            setFocus(nullptr, index);
        } else {
            // A listener that refuses the RELEASE also suppresses CLICKED and CLICK.
            Event release = makeEvent(RELEASE, f, index, point);
            if (!listener_ || listener_->canHandleEvent(release)) {
                if (flash) {
                    dispatchEvent(release);
                    send(CLICKED, f, index, point);
                } else if (playLabel(f, "released")) {
                    dispatchEvent(release);
                    cursor.pendingClicked = f;
                } else {
                    // Without a "released" label the "clicked" one is tried. If either plays,
                    // CLICKED waits for update to see the character stopped; if neither exists, it
                    // is sent at once.
                    const bool clickedLabel = playLabel(f, "clicked");
                    dispatchEvent(release);
                    if (clickedLabel)
                        cursor.pendingClicked = f;
                    else
                        send(CLICKED, f, index, point);
                }
                if (cursor.clickTarget.get() == f) send(CLICK, f, index, point);
            }
        }
        cursor.pressTarget = nullptr;
        cursor.clickTarget = nullptr;
    } else if (dragging) {
        if (!flash) send(PRESS_MOVE, f, index, point);
        cursor.pressTarget = f;
    } else if (!sticky && !t && !cursor.pressTarget) {
        // With INPUT_FOCUS_ON_PRESS the focus step above leaves the focus alone when the cursor
        // moves off, so it is given up here.
        setFocus(nullptr, index);
    }
}

void RenderFX::forceFlashInputBehavior(bool on) {
    if (on) {
        // A repeated call must not save the Flash flag over the real flags: starting from 9, on,
        // on and off gives 9 again.
        if (flags_ != INPUT_FLASH_BEHAVIOR) savedFlags_ = flags_;
        flags_ = INPUT_FLASH_BEHAVIOR;
    } else if (savedFlags_ != 0) {
        flags_ = savedFlags_;
    }
}

void RenderFX::onFSCommand(const char* command, const char* arguments) {
    if (listener_) listener_->onFSCommand(command, arguments);
}

CharacterHandle RenderFX::find(const char* path, const CharacterHandle& parent) {
    return CharacterHandle(findCharacter(path, parent.getCharacter()));
}

// Tries the path as a script target first, from the parent and then from the root clip, and falls
// back to the search by names in the same order. A target that is no character is passed over.
Character* RenderFX::findCharacter(const char* path, Character* parent) {
    if (!path || !*path || !root_) return nullptr;
    Character* rootClip = root_->getRootMovie();
    for (Character* from : {parent, rootClip}) {
        if (!from) continue;
        ASObject* found = findTarget(from, path);
        if (found && found->is(CLASS_CHARACTER)) return static_cast<Character*>(found);
    }
    if (parent)
        if (Character* found = searchByNames(parent, path)) return found;
    return rootClip ? searchByNames(rootClip, path) : nullptr;
}

// Works level by level, so the shallowest match wins. Each entry carries the part of the path
// still to match: for "menu.ok", everything below a "menu" looks for "ok", and a "panel" in
// between passes "ok" on unchanged. Entries point into the caller's string.
Character* RenderFX::searchByNames(Character* start, const char* path) {
    queue_.assign(1, SearchEntry{start, path});
    while (!queue_.empty()) {
        next_.clear();
        for (const SearchEntry& entry : queue_) {
            const char* rest = entry.path;
            const char* dot = std::strchr(rest, '.');
            const size_t length = dot ? size_t(dot - rest) : std::strlen(rest);
            const String& name = entry.character->getName();
            // Lengths are compared first, because the prefix test alone would accept "okay" for
            // "ok".
            if (size_t(name.length()) == length && std::strncmp(name.c_str(), rest, length) == 0) {
                if (!dot) return entry.character;
                rest = dot + 1;
            }
            if (SpriteInstance* clip = asClip(entry.character))
                for (const DisplayObjectInfo& child : clip->getDisplayList().entries)
                    if (child) next_.push_back(SearchEntry{child.get(), rest});
        }
        queue_.swap(next_);
    }
    return nullptr;
}

// A null pattern with no filter bits collects the whole subtree.
bool RenderFX::preloadGlyphs(const CharacterHandle& start) {
    std::vector<CharacterHandle> characters;
    findCharacters(&characters, start.isValid() ? start : rootHandle_, nullptr, 0);
    for (CharacterHandle& character : characters)
        character.preloadGlyphs();
    return true;
}

void RenderFX::setDeferTextDisplay(bool on) {
    if (root_) root_->setDefersTexts(on);
}

void RenderFX::displayDeferredTexts() {
    if (root_) root_->displayDeferredTexts();
}

void RenderFX::setExportedBitmapTexture(const char* name, lumora::video::ITexture* texture,
                                        const HostInterface::Size* size) {
    if (!name || !player_ || !root_ || !root_->getMovieDefinition()) return;
    const String exportName(name);
    for (auto& entry : player_->getLibrary()) {
        CharacterDef* definition = entry.value.get();
        if (!definition || !definition->is(CLASS_MOVIE_DEFINITION)) continue;
        CharacterDef* resource = static_cast<MovieDefinition*>(definition)->getExportedResource(exportName);
        if (!resource || !resource->is(CLASS_BITMAP_CHARACTER)) continue;
        BitmapInfo* bitmap = static_cast<BitmapCharacter*>(resource)->getBitmapInfo();
        if (!bitmap) continue;
        if (size) bitmap->setSize(size->width, size->height);
        bitmap->setTexture(texture);
    }
}

int RenderFX::findCharacters(std::vector<CharacterHandle>* out, const CharacterHandle& start,
                             const char* pattern, int filter) {
    out->clear();
    if (Character* character = start.getCharacter()) collect(out, character, pattern, filter);
    return int(out->size());
}

// The visible, clip and enabled filters cut off the whole subtree, while a name that fails only
// leaves out the character itself. With pattern "btn", a child "btn_ok" of "panel" is found
// although "panel" is not; with FIND_VISIBLE and "panel" hidden, neither is.
void RenderFX::collect(std::vector<CharacterHandle>* out, Character* character, const char* pattern,
                       int filter) {
    SpriteInstance* clip = asClip(character);
    if ((filter & FIND_VISIBLE) && !character->getVisible()) return;
    if ((filter & FIND_CLIPS) && !clip) return;
    if ((filter & FIND_ENABLED) && clip && !clip->isEnabled()) return;
    const char* name = character->getName().c_str();
    bool wanted = true;
    if (pattern && *pattern)
        wanted = (filter & FIND_EXACT_NAME) ? std::strcmp(name, pattern) == 0
                                            : std::strstr(name, pattern) != nullptr;
    if ((filter & FIND_NAMED) && !*name) wanted = false;
    if (wanted) out->push_back(CharacterHandle(character));
    if (!clip) return;
    for (const DisplayObjectInfo& child : clip->getDisplayList().entries)
        if (child) collect(out, child.get(), pattern, filter);
}

} // namespace plume
