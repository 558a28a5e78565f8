/*
 * Keeps a player's ActionScript 3 packages, its table of name ids and one reusable event object
 * per common event kind. Class lookups go from package name to package to class, and createObject
 * builds instances on top of that lookup. The engine's constructor registers the built-in packages
 * first and then creates the shared events through the same path, so that order matters. Blocks
 * are held weakly, while packages and shared events are owned, and markReachable passes the
 * reachability mark to what is still live.
 */
#include "plume/as3/AS3Engine.h"

#include "plume/as3/ASClass.h"
#include "plume/as3/ASPackage.h"
#include "plume/as3/AbcDef.h"
#include "plume/as3/BuiltinPackages.h"
#include "plume/player/Player.h"
#include "plume/script/ASEvent.h"
#include "plume/script/ClassIds.h"

namespace plume {

namespace {
const String& noName() {
    // Static, since nameOf hands it out by reference and it has to outlive the call.
    static const PermanentString empty{String("")};
    return empty;
}
} // namespace

ASClassManager::ASClassManager(Player* player) : player_(player) {}

ASClassManager::~ASClassManager() = default;

// An id is the text's position in names_. A name that is not shared gets a new id each time and
// cannot be found by text later: on an empty table, shared "x" gives 0, unshared "x" gives 1, and
// shared "x" gives 0 again.
int ASClassManager::internName(const String& text, bool shared) {
    int id = -1;
    if (shared && nameIds_.get(text, &id)) return id;
    id = names_.size();
    names_.push_back(text);
    if (shared) nameIds_.set(text, id);
    return id;
}

const String& ASClassManager::nameOf(int id) const {
    return id >= 0 && id < names_.size() ? names_[id] : noName();
}

void ASClassManager::registerPackage(ASPackage* package) {
    packages_.set(package->getName(), package);
}

ASPackage* ASClassManager::findPackage(const String& name, bool create) {
    smart_ptr<ASPackage> package;
    // The raw pointer returned stays valid after this local goes, because packages_ holds the
    // package too.
    if (packages_.get(name, &package)) return package.get();
    if (!create) return nullptr;
    ASPackage* made = new ASPackage(getPlayer(), name);
    registerPackage(made);
    return made;
}

ASClass* ASClassManager::findClass(const String& package, const String& className, bool initialise) {
    ASPackage* found = findPackage(package, false);
    return found ? found->findClass(className, initialise) : nullptr;
}

ASObject* ASClassManager::createObject(const String& package, const String& className) {
    ASClass* klass = findClass(package, className, true);
    if (!klass) return nullptr;
    // Static initialisation has to come before the first instance is made from the class.
    if (!klass->isInitialized()) klass->staticInit();
    ASObject* object = klass->newOp(getPlayer());
    klass->initializeInstance(object);
    return object;
}

AS3Engine::AS3Engine(Player* player) : ASClassManager(player) {
    registerTopLevelPackage();
    registerEventsPackage(this);
    registerDisplayPackage(this);
    registerGeomPackage(this);
    registerNetPackage(this);
    registerTextPackage(this);
    registerUtilsPackage(this);
    registerFiltersPackage(this);
    const char* const shared[] = {"Event", "MouseEvent", "TimerEvent", "NetStatusEvent"};
    smart_ptr<ASEvent>* slots[] = {&event_, &mouseEvent_, &timerEvent_, &netStatusEvent_};
    const int ids[] = {CLASS_EVENT, CLASS_MOUSE_EVENT, CLASS_TIMER_EVENT, CLASS_NET_STATUS_EVENT};
    for (int i = 0; i < 4; ++i) {
        ASObject* object = createObject(String("flash.events"), String(shared[i]));
        // The class id test guards the cast. A slot whose class is absent or of another kind stays
        // null, and its getter then returns null.
        if (object && object->is(ids[i])) *slots[i] = static_cast<ASEvent*>(object);
    }
}

AS3Engine::~AS3Engine() = default;

void AS3Engine::registerABC(abc_def* block) {
    // Stored as a weak reference, so registering a block does not keep it alive.
    blocks_.push_back(block);
}

void AS3Engine::registerTopLevelPackage() {
    registerPackage(createTopLevelPackage(this));
}

// The same object is returned on each call, so resetting it also changes the event for a holder
// from an earlier call. A dispatch nested in another of the same kind reuses it as well.
ASEvent* AS3Engine::getEvent(const String& type) {
    if (event_) event_->reset(type, false);
    return event_.get();
}

ASEvent* AS3Engine::getMouseEvent(const String& type) {
    if (mouseEvent_) mouseEvent_->reset(type, true);
    return mouseEvent_.get();
}

ASEvent* AS3Engine::getTimerEvent(const String& type) {
    if (timerEvent_) timerEvent_->reset(type, false);
    return timerEvent_.get();
}

void AS3Engine::markReachable() {
    // Blocks that have already gone leave empty weak entries, which are skipped.
    for (const weak_ptr<abc_def>& block : blocks_)
        if (abc_def* live = block.get()) live->markReachable();
    for (auto& entry : packages_)
        entry.value->thisAlive();
    for (ASObject* shared :
         {static_cast<ASObject*>(event_.get()), static_cast<ASObject*>(mouseEvent_.get()),
          static_cast<ASObject*>(timerEvent_.get()), static_cast<ASObject*>(netStatusEvent_.get())})
        if (shared) shared->thisAlive();
}

void AS3Engine::onClassInitialized(ASClass* klass) {
    if (classListener_) classListener_(klass, classListenerData_);
}

} // namespace plume
