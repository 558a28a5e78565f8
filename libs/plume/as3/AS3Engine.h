#pragma once

#include "plume/base/Array.h"
#include "plume/base/Hash.h"
#include "plume/base/HashFunctors.h"
#include "plume/base/SmartPtr.h"
#include "plume/base/String.h"
#include "plume/base/WeakPtr.h"

namespace plume {

class ASClass;
class ASEvent;
class ASObject;
class ASPackage;
class Player;
class abc_def;

// The packages of a Player and the table of name ids.
class ASClassManager {
public:
    explicit ASClassManager(Player* player);
    virtual ~ASClassManager();

    int internName(const String& text, bool shared);
    const String& nameOf(int id) const;
    int nameCount() const { return names_.size(); }
    void registerPackage(ASPackage* package);
    ASPackage* findPackage(const String& name, bool create);
    ASClass* findClass(const String& package, const String& className, bool initialise);
    // A new initialised instance; its constructor is not called.
    ASObject* createObject(const String& package, const String& className);
    Player* getPlayer() const { return player_.get(); }

protected:
    hash<String, smart_ptr<ASPackage>, string_hash_functor> packages_;

private:
    weak_ptr<Player> player_;
    array<String> names_;
    hash<String, int, string_hash_functor> nameIds_;
};

// The ActionScript 3 side of a Player: the built-in packages, the blocks read for it and the shared
// event objects.
class AS3Engine : public ASClassManager {
public:
    explicit AS3Engine(Player* player);
    ~AS3Engine() override;

    void registerABC(abc_def* block);
    ASEvent* getEvent(const String& type);
    ASEvent* getMouseEvent(const String& type);
    ASEvent* getTimerEvent(const String& type);
    void markReachable();
    // The class-initialised hook of the host; called after each static initialisation.
    using ClassListener = void (*)(ASClass* klass, void* userData);
    void setClassListener(ClassListener listener, void* userData) {
        classListener_ = listener;
        classListenerData_ = userData;
    }
    void onClassInitialized(ASClass* klass);

private:
    void registerTopLevelPackage();
    smart_ptr<ASEvent> event_, mouseEvent_, timerEvent_, netStatusEvent_;
    array<weak_ptr<abc_def>> blocks_;
    ClassListener classListener_ = nullptr;
    void* classListenerData_ = nullptr;
};

} // namespace plume
