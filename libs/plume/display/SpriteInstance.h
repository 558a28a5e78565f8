#pragma once

#include "plume/base/Hash.h"
#include "plume/base/SmartPtr.h"
#include "plume/base/WeakPtr.h"
#include "plume/display/ASDisplayObjectContainer.h"

#include <memory>
#include <vector>

namespace plume {

class ActionBuffer;
class ASEnvironment;
class ASFunction;
class Canvas;
class MovieDefinition;

// A movie clip: plays the frames of a sprite or a whole movie, building its display list from their
// control tags, queueing their action buffers for the interpreter and jumping with gotoFrame.
class SpriteInstance : public ASDisplayObjectContainer {
public:
    // Runs one action buffer with the clip as its target; installed by the ActionScript 2 interpreter.
    using ActionRunner = void (*)(ActionBuffer* buffer, SpriteInstance* clip);
    static void setActionRunner(ActionRunner runner);
    // The ActionScript 3 side of a clip, installed by the ActionScript 3 engine: the first advance
    // (entry script, bound class) and the delivery of the shared "enterFrame" event.
    struct AS3Hooks {
        void (*firstAdvance)(SpriteInstance* clip) = nullptr;
        void (*enterFrame)(SpriteInstance* clip) = nullptr;
    };
    static void setAS3Hooks(const AS3Hooks& hooks);

    // Goto rounds run in one advance before the rest waits for the next.
    static constexpr int kMaxGotoRounds = 12;

    // A null root makes the clip its own root.
    SpriteInstance(Player* player, MovieDefinition* definition, SpriteInstance* root, Character* parent,
                   int id);
    ~SpriteInstance() override;

    bool is(int classId) const override;
    // A child of that name (without regard to case) first, then the object's own members.
    bool getMemberByName(const String& name, ASValue* out) override;
    void construct() override;
    void advance(float seconds) override;
    void display() override;
    int getSubtreeHeight() const override;
    void executeFrameTags(int frame, bool stateOnly) override;
    bool gotoFrame(int frame) override;
    bool gotoLabeledFrame(const StringI& label) override;
    // ActionScript 3 movies answer only onEnterFrame, with the "enterFrame" event; ActionScript 2 ones
    // call the handler member.
    bool onEvent(const EventId& event) override;
    // An ActionScript 3 frame script: runs after the frame's actions each time its frame is entered.
    // Frames outside the clip are ignored.
    void addFrameScript(int frame, ASFunction* function);
    // A number n goes to frame n - 1, any other text to the label.
    bool gotoFrameOrLabel(const String& text);
    // The frame of a label; -1 when the definition has no such label.
    int findLabeledFrame(const StringI& label) const;
    // ActionScript's call: runs the actions of a frame (a label, a 0-based number as text, or a 1-based
    // number) now, leaving the actions queued before in place.
    void callFrameActions(const ASValue& frameSpec);
    // _currentframe, _totalframes and the 3D members, which make the clip 3D; the others as for every
    // display object.
    bool getStandardMember(int id, ASValue* out) override;
    // The 3D and reflection members; camera sort and reflection are also kept as ordinary members.
    bool setStandardMember(int id, const ASValue& value) override;
    int getCurrentFrame() const override { return currentFrame_; }
    int getFrameCount() const override;
    void setPlayState(int state) override;
    int getPlayState() const override { return playState_; }
    ExecuteTag* findPreviousReplaceOrAddTag(int frame, int depth, int id) override;
    Character* addDisplayObject(uint16_t id, const String& name, const array<swf_event*>& events, int depth,
                                bool replaceIfPresent, const CxForm* cxform, const Matrix* matrix,
                                const Effect* effect, float ratio, uint16_t clipDepth) override;
    void moveDisplayObject(int depth, const CxForm* cxform, const Matrix* matrix, const Effect* effect,
                           float ratio, uint16_t clipDepth) override;
    void replaceDisplayObject(uint16_t id, const char* name, int depth, const CxForm* cxform,
                              const Matrix* matrix, const Effect* effect, float ratio,
                              uint16_t clipDepth) override;
    void removeDisplayObject(int depth, int id) override;
    void addActionBuffer(ActionBuffer* buffer) override { frameActions_.push_back(buffer); }
    // The init actions queued by the frames built so far run now, in the clip's environment.
    void executeFrameActions() override;
    // Handlers set as members register here: onEnterFrame makes the clip advance each frame, the
    // mouse handlers make it take the pointer.
    void notifySetMember(const String& name, const ASValue& value) override;
    bool hasEnterFrameHandler() const { return hasEnterFrame_; }

    // The host's access by variable path, in the clip's environment; getVariable's text stays valid
    // until its next call.
    void setVariable(const char* path, const char* value);
    void setVariable(const char* path, const wchar_t* value);
    const char* getVariable(const char* path) const override;
    // The display object a path names gets the callback; nothing happens for any other path.
    void attachDisplayCallback(const char* path, DisplayCallback callback, void* userData);
    CharacterDef* getCharacterDef() override;
    // A whole movie's own export first, then the parent's.
    CharacterDef* findExportedResource(const String& name) override;
    CharacterDef* getMovieDefinition() override { return getCharacterDef(); }
    Character* getRootMovie() override;
    // The Player's mouse, asked through the root clip.
    void getMouseState(int* x, int* y, int* buttons) override;
    // The drag state lives with the root clip; setting it marks the dragged character for advancing.
    void getDragState(DragState* state) override;
    void setDragState(const DragState& state) override;
    void stopDrag() override;
    ASEnvironment* getEnvironment() override;
    // Enabled, and mouse enabled by a handler or named like a button ("btn").
    bool canHandleMouseEvent() override;
    // This clip's own flag and every ancestor's.
    bool isEnabled() const override;
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // With the name of each child placed on this clip as it stands, copied where it is its own.
    SpriteInstance* attachMovie(const String& linkageName, const String& name, int depth);

    // An empty clip of one frame at the depth, replacing what is there.
    SpriteInstance* createEmptyMovieClip(const String& name, int depth);
    // duplicateMovieClip: a copy beside this clip with its placement and script members; null for a
    // clip without a clip for parent.
    SpriteInstance* cloneDisplayObject(const String& name, int depth);

    // The canvas the drawing methods draw into: made on first use and placed one above the highest
    // child (at script depth 0 or more) with identity transforms.
    Canvas* getCanvas();
    // Takes the canvas out of the display list; the next drawing makes a new one.
    void clearCanvas();

    // The clip's line, its members, then its display list two blanks deeper.
    void dump(String& indent) override;

    // The collector: the children and the environment's values as well.
    void clearRefs(int32_t stamp) override;

protected:
    void markReferences(array<ASObject*>* pending) override;

private:
    CharacterDef* findDefinition(int id) const;
    void runActions(std::vector<ActionBuffer*>& queue);
    void setNeedsAdvanceUp();
    void wrapToFirstFrame();
    void runInitActions(int frame);
    // Runs and drops a frame script held in `slot`.
    void runFrameScript(smart_ptr<ASFunction>& slot);
    void setVariableValue(const char* path, const ASValue& value);
    // An array's filter objects become the effect, with no blend mode; other values change nothing.
    void setFilters(const ASValue& value);
    // A Transform's matrix, 3D values and colour transform become the clip's; its own Transform copies it.
    void setTransform(const ASValue& value);

    // Init actions wait here once their frame was built; each frame's run once.
    struct init_actions {
        std::vector<ActionBuffer*> queued;
        std::vector<bool> done;
    };

    smart_ptr<MovieDefinition> definition_;
    weak_ptr<Character> root_;
    std::vector<ActionBuffer*> frameActions_;
    std::vector<ActionBuffer*> gotoActions_;
    std::vector<int> keptDepths_; // frame 0's depths, kept between wraps
    std::unique_ptr<init_actions> initActions_;
    mutable String variableText_; // what getVariable gave last: only the text, never the value

    std::unique_ptr<hash<int, smart_ptr<ASFunction>>> frameScripts_;
    smart_ptr<ASFunction> pendingFrameScript_; // of the frame whose tags ran last
    smart_ptr<ASFunction> gotoFrameScript_;    // of a frame gotoFrame reached, run at the next advance
    smart_ptr<ASObject> filters_;              // the array last written to `filters`
    smart_ptr<ASObject> transform_;            // the `transform` member's object, made on first read
    std::unique_ptr<ASEnvironment> environment_;
    smart_ptr<Character> canvas_; // the AS2 drawing methods', a child at its own depth
    DragState drag_;              // kept by the root clip only
    int16_t currentFrame_ = 0;
    uint8_t playState_ = PLAYING;
    bool constructed_ = false;
    bool advancedOnce_ = false;
    bool hasEnterFrame_ = false;
    bool enabled_ = true;
};

} // namespace plume
