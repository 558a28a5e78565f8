#pragma once

#include "plume/ASValue.h"
#include "plume/base/SmartPtr.h"
#include "plume/fx/RenderFX.h"

namespace plume {

class ASClass;
class ASObject;

// The movie object the game creates: plain Flash input on cursor 0 alone, its own event listener, and
// the host natives its movies call. Sound, texts, keys and game data are hooks that do nothing here.
class FlashFX : public RenderFX, public RenderFX::EventListener {
public:
    struct SoundEvent {
        const char* name = nullptr;
        float volume = 1.0f;
        bool flag = false;
    };
    struct KeyState {
        int first = 0;
        int second = 0;
        int third = 0;
    };

    // Registers the host natives in the library's table.
    FlashFX();
    ~FlashFX() override;

    void unload() override;
    // ActionScript 2 movies hear of every change of a cursor's pressed state through the root clip's
    // "onReceiveCursorState".
    void onReceiveCursorState(const CursorInput& input, int index) override;
    void forceFlashInputBehavior(bool on) override;

    virtual bool startSound(SoundEvent&) { return false; }
    virtual bool stopSound(SoundEvent&) { return false; }
    virtual const char* getString(const char* table, const char* id) { return nullptr; }
    virtual bool setLanguage(const char* language) { return false; }
    virtual int getKeyState(KeyState&) { return 0; }
    // A script object with the cursor's movie position and pressed state; undefined for an index
    // outside 0-3 and in movies of the third script version.
    virtual ASValue getCursorStateObject(const ASValue& index);
    virtual bool getGameData(const char* name, ASValue& data) { return false; }
    virtual bool setGameData(const char* name, ASValue& data) { return false; }

    // Binds the natives to the static methods of the package "twuic.extensions" that a class declares.
    static void onClassInitialized(ASClass* klass, void* self);

    void onEvent(Event&) override {}
    void onFSCommand(const char*, const char*) override {}

protected:
    void onPlayerCreated(Player* player) override;

private:
    smart_ptr<ASObject> cursorObjects_[kCursorCount];
    int ownSavedFlags_ = 0;
};

} // namespace plume
