#pragma once

#include "plume/ASValue.h"
#include "plume/base/Array.h"
#include "plume/base/Hash.h"
#include "plume/base/HashFunctors.h"
#include "plume/base/RefCounted.h"
#include "plume/base/SmartPtr.h"
#include "plume/base/String.h"
#include "plume/base/WeakPtr.h"
#include "plume/script/EnvironmentPool.h"
#include "plume/script/PermanentStringCache.h"
#include "plume/script/ScriptLimits.h"

#include <cstdint>
#include <utility>

namespace plume {

class AS3Engine;
class ASClass;
class ASEvent;
class ASObject;
class Character;
class CharacterDef;
class FSCommandListener;
class PlayerContext;
class EditTextCharacter;
class EditTextCharacterDef;
class GenericCharacter;
class MovieDefinition;
class RenderFX;
class Root;
class SpriteInstance;

// One script player: the heap of every script object it made and its incremental collector, the
// global object, the stage object and the library of movie definitions by path.
class Player : public RefCounted {
public:
    static constexpr int32_t kFirstStamp = 1;
    static constexpr int kCollectBatch = 1024;
    static constexpr uint64_t kNoDeadline = ~uint64_t(0);

    enum CollectorState { COLLECT_IDLE = 0, COLLECT_FIRST_SWEEP = 1, COLLECT_SECOND_SWEEP = 2 };

    using Library = hash<StringI, smart_ptr<CharacterDef>, stringi_hash_functor>;

    // Builds the global object and the stage, installs the globals, joins the library's context (when it
    // is started) and draws (calendar time & 255) numbers from the generator.
    Player();
    ~Player() override;

    // Stamps a new object with the current stamp and keeps a reference to it.
    void addToHeap(ASObject* object);
    int heapSize() const { return heap_.size(); }

    int32_t getStamp() const { return stamp_; }
    int getCollectorState() const { return state_; }
    // Finishes a running collection, then starts one: every object counts as unreached until marked.
    void startCollection();
    // Sweeps until done or until the millisecond clock is past the deadline after a batch.
    void collectStep(uint64_t deadline);

    ASObject* getGlobal() const { return global_.get(); }
    ASObject* getStage() const { return stage_.get(); }
    const char* getWorkdir() const { return workdir_.c_str(); }
    // Members the root clip is given before its first frame: "name=value" pairs separated by ','.
    const String& getVariables() const { return variables_; }
    void setVariables(const char* variables) { variables_ = variables ? variables : ""; }
    void setWorkdir(const char* directory);
    Library& getLibrary() { return library_; }
    int64_t getStartTime() const { return startTime_; }

    // The movie definition of a path from the library, or read from the host's file and kept in the
    // library; null on failure. A path asked for again while it is still being read (movies that import
    // each other) gives null.
    MovieDefinition* createMovie(const char* path);
    // A new Root for the movie at a path, or null.
    Root* loadFile(const char* path);
    // The Player's Root while it lives.
    Root* getRoot() const;
    void setRoot(Root* root);
    int nextMovieSerial() { return ++movieSerial_; }
    GenericCharacter* createGenericCharacter(CharacterDef* definition, Character* parent, int id);
    EditTextCharacter* createEditTextCharacter(EditTextCharacterDef* definition, Character* parent, int id);
    // A movie clip of this Player, in no display list yet; a null root makes it its own root.
    SpriteInstance* createSpriteInstance(MovieDefinition* definition, SpriteInstance* root, Character* parent,
                                         int id);

    // Hands a movie's command to the listener, when there is one.
    void fsCommand(const char* command, const char* arguments);
    void setFSCommandListener(FSCommandListener* listener) { commandListener_ = listener; }

    PermanentStringCache& getStrings() { return strings_; }
    PlayerContext* getContext() const { return context_.get(); }
    bool isAS3() const { return as3_; }
    // The movie object that loaded this Player, when there is one.
    RenderFX* getRenderFX() const { return renderFX_; }
    void setRenderFX(RenderFX* owner) { renderFX_ = owner; }
    void setAS3(bool as3) { as3_ = as3; }
    // The ActionScript 3 packages and classes, built on first use.
    AS3Engine* getAS3Engine();
    // The host's hook on each initialised ActionScript 3 class, handed on to the engine.
    using ClassListener = void (*)(ASClass* klass, void* userData);
    void setClassListener(ClassListener listener, void* userData);
    // The AS3 engine's shared TimerEvent reset to a type.
    ASEvent* getTimerEvent(const String& type);
    // The display objects of this Player alive now (display/DisplayDepth.h bounds them).
    int getDisplayObjectCount() const { return displayObjects_; }
    void countDisplayObject(int change) { displayObjects_ += change; }
    // True the first time only, so that a refusal of display objects past the bound is logged once.
    bool firstDisplayObjectRefusal() { return !std::exchange(displayObjectsRefused_, true); }
    // The environments script calls borrow.
    EnvironmentPool& environments() { return environments_; }
    // What bounds the movie's scripts, named after the first movie file asked for.
    MovieScriptLimits& scriptLimits() { return scriptLimits_; }

private:
    // An ActionScript 3 movie's root clip goes on a new flash.display Stage, the Player's stage from now.
    void addToStage(Root* root);
    void installGlobals();
    // Runs the current sweep to its end with no deadline.
    void finishCollection();
    void collectAll();
    void reportLeaks();

    array<smart_ptr<ASObject>> heap_;
    PermanentStringCache strings_;
    int32_t stamp_ = kFirstStamp;
    int state_ = COLLECT_IDLE;
    int cursor_ = -1;
    bool survivors_ = false;
    smart_ptr<ASObject> global_;
    smart_ptr<ASObject> stage_;
    int64_t startTime_ = 0;
    String workdir_;
    String variables_;
    Library library_;
    bool as3_ = false;
    weak_ptr<Root> root_;
    array<StringI> loading_;
    int32_t movieSerial_ = 0;
    FSCommandListener* commandListener_ = nullptr;
    RenderFX* renderFX_ = nullptr;
    smart_ptr<PlayerContext> context_;
    AS3Engine* as3Engine_ = nullptr;
    ClassListener classListener_ = nullptr;
    void* classListenerData_ = nullptr;
    int displayObjects_ = 0;
    bool displayObjectsRefused_ = false;
    MovieScriptLimits scriptLimits_;
    EnvironmentPool environments_{this}; // last, so that it goes first
};

} // namespace plume
