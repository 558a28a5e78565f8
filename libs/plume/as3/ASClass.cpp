/*
 * Implements the class object of the script engine, for native classes and for those read from a
 * byte code block. staticInit prepares a class once: it initializes the super class, links
 * constructors and overridden methods to the ones above, assigns slots and runs the static
 * initializer. initializeInstance then applies the instance traits of the whole chain to a new
 * object, relying on the chain staticInit built. Super classes, interfaces and the chain are weak
 * references, so only the constructor and the builtin methods are marked for the collector here.
 */
#include "plume/as3/ASClass.h"

#include "plume/FunctionCall.h"
#include "plume/as3/AS3Engine.h"
#include "plume/as3/AS3Function.h"
#include "plume/as3/ASPackage.h"
#include "plume/player/Player.h"
#include "plume/script/ASCppFunction.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/CallMethod.h"
#include "plume/script/ClassIds.h"

#include <cstdio>

namespace plume {

namespace {

constexpr int kClassTextSize = 128;
const char* const kStaticInitName = "StaticInit";

// For these kinds staticInit uses the trait's index as a position in abc->methods, so others must
// be filtered out first.
bool isMethodKind(uint8_t kind) {
    return kind == TRAIT_METHOD || kind == TRAIT_GETTER || kind == TRAIT_SETTER;
}

} // namespace

ASClass::ASClass(Player* player, const String& name, Creator creator, const ASValue& constructor)
    : ASFunction(player), name_(name), creator_(creator), constructor_(constructor.toFunction()) {}

ASClass::ASClass(Player* player, ASClass* superClass, const String& name, Creator creator,
                 const ASValue& constructor, instance_info* instanceRecord)
    : ASFunction(player), name_(name), creator_(creator), constructor_(constructor.toFunction()),
      instanceRecord_(instanceRecord), abc_(instanceRecord ? instanceRecord->abc.get() : nullptr),
      superClass_(superClass) {
    // This is a copy, so builtin methods added to the super class afterwards do not reach this
    // class.
    if (superClass) builtins_ = superClass->builtins_;
}

ASClass::~ASClass() = default;

ASPackage* ASClass::getPackage() const {
    return package_.get();
}

void ASClass::setPackage(ASPackage* package) {
    package_ = package;
}

bool ASClass::is(int classId) const {
    return classId == CLASS_AS3_CLASS || ASFunction::is(classId);
}

const char* ASClass::toString() {
    // All classes share this buffer, so the text lasts only until the next call. It has room for a
    // name of 119 characters; a longer one is cut and loses the closing bracket.
    static char text[kClassTextSize];
    std::snprintf(text, sizeof text, "<class %s>", name_.c_str());
    return text;
}

bool ASClass::getMemberByName(const String& name, ASValue* out) {
    // The class's own name is answered first and so hides a member of the same name.
    if (name == name_) {
        out->setObject(this);
        return true;
    }
    return ASObject::getMemberByName(name, out);
}

void ASClass::operator()(const FunctionCall& call) {
    if (!constructor_) return;
    ASValue self;
    // Without a this value the constructor is called with a default ASValue.
    if (call.thisValue) self = *call.thisValue;
    call_method(call.result, ASValue(constructor_.get()), call.env, self, call.nargs,
                call.firstArgBottomIndex, name_.c_str());
}

ASObject* ASClass::newOp(Player* player) {
    return creator_ ? creator_(player) : nullptr;
}

class_info* ASClass::getClassRecord() const {
    abc_def* abc = abc_.get();
    if (!instanceRecord_ || !abc) return nullptr;
    // Class and instance records are parallel, so the index of one finds the other. A native class
    // has no record and gives null.
    return abc->classes[instanceRecord_->index].get();
}

ASFunction* ASClass::findSuperMethod(const String& name, uint8_t kind) {
    for (ASClass* klass = this; klass; klass = klass->getSuperClass()) {
        instance_info* record = klass->getInstanceRecord();
        abc_def* abc = record ? record->abc.get() : nullptr;
        // Native classes have no record; the walk goes past them to their super class.
        if (!abc) continue;
        for (const smart_ptr<traits_info>& t : record->traits) {
            // The kind must match too, so a getter is not taken for the setter of the same name.
            if (t->kind != kind || abc->nameText(int(t->name)) != name) continue;
            const namespac* ns = abc->getMultinameNamespaceInfo(int(t->name));
            // Private methods cannot be overridden, so one with the same name is passed over and
            // the search goes on.
            if (ns && ns->kind == NS_PRIVATE) continue;
            if (ASFunction* method = abc->methods[t->index].get()) return method;
        }
    }
    return nullptr;
}

void ASClass::staticInit() {
    if (initialized_) return;
    // Set before the work begins, so that a nested call, for instance from the static initializer,
    // returns at once instead of recursing.
    initialized_ = true;
    abc_def* abc = abc_.get();
    if (!instanceRecord_ || !abc) return;
    class_info* classRecord = getClassRecord();
    setClassLink(this);
    setTraits(classRecord);
    // From here on the block's instance initializer is the constructor, replacing the function
    // given at construction.
    constructor_ = abc->methods[instanceRecord_->iinit].get();
    // The chain runs from this class up to the root, itself included; initializeInstance walks it
    // backwards.
    chain_.resize(0);
    for (ASClass* link = this; link; link = link->getSuperClass())
        chain_.push_back(link);
    if (ASClass* superClass = getSuperClass()) {
        // The super class must go first, because its own staticInit sets the constructor that is
        // linked just below.
        if (!superClass->isInitialized()) superClass->staticInit();
        if (constructor_ && constructor_->is(CLASS_AS3_FUNCTION))
            static_cast<AS3Function*>(constructor_.get())
                ->setSuperMethod(superClass->getConstructorFunction());
        for (const smart_ptr<traits_info>& t : instanceRecord_->traits) {
            if (!isMethodKind(t->kind)) continue;
            AS3Function* own = abc->methods[t->index].get();
            if (!own) continue;
            // The search starts at the super class, so a method cannot find itself. The nearest
            // definition wins, and a method that overrides nothing keeps its link unchanged.
            if (ASFunction* overridden = superClass->findSuperMethod(abc->nameText(int(t->name)), t->kind))
                own->setSuperMethod(overridden);
        }
    }
    abc->assignInstanceSlots(instanceRecord_.get(), this);
    abc->assignStaticSlots(classRecord);
    abc->initializeTraits(this, classRecord);
    // The static initializer runs with the class as its this value and no arguments. It comes
    // after the slots and traits, which its code may use.
    if (AS3Function* cinit = abc->methods[classRecord->cinit].get()) {
        ASEnvironment env(getPlayer());
        ASValue result;
        call_method(&result, ASValue(cinit), &env, ASValue(this), 0, env.stackSize() - 1, kStaticInitName);
    }
    if (abc->engine) abc->engine->onClassInitialized(this);
}

void ASClass::initializeInstance(ASObject* object) {
    if (!object) return;
    object->setClassLink(this);
    object->setTraits(instanceRecord_.get());
    // Goes from the root down, so that a subclass's traits are applied after those it inherits.
    // For a chain of Sub, Base and Object the indices run 2, 1, 0. Before staticInit the chain is
    // empty and no traits are applied.
    for (int i = chain_.size() - 1; i >= 0; --i) {
        ASClass* link = chain_[i].get();
        instance_info* record = link ? link->getInstanceRecord() : nullptr;
        abc_def* abc = record ? record->abc.get() : nullptr;
        if (abc) abc->initializeTraits(object, record);
    }
}

// A class inherits from itself. For each class going up, its interfaces and their super classes
// are compared as well; a null on either side gives false.
bool ASClass::inherits(ASClass* klass, ASClass* target) {
    for (ASClass* p = klass; p; p = p->getSuperClass()) {
        if (p == target) return true;
        for (const weak_ptr<ASClass>& face : p->interfaces_)
            for (ASClass* i = face.get(); i; i = i->getSuperClass())
                if (i == target) return true;
    }
    return false;
}

bool ASClass::setNativeStaticMethod(const weak_ptr<ASClass>& klass, const String& name,
                                    NativeFunction native) {
    ASClass* target = klass.get();
    class_info* record = target ? target->getClassRecord() : nullptr;
    abc_def* abc = target ? target->abc_.get() : nullptr;
    if (!record || !abc) return false;
    for (const smart_ptr<traits_info>& t : record->traits) {
        if (t->kind != TRAIT_METHOD || abc->nameText(int(t->name)) != name) continue;
        AS3Function* method = abc->methods[t->index].get();
        if (!method) return false;
        // The override is attached to the method object, so it applies wherever that method is
        // reached. Only the first method trait of the name is considered.
        method->nativeOverride.setObject(new ASCppFunction(target->getPlayer(), native));
        return true;
    }
    return false;
}

void ASClass::clearRefs(int32_t stamp) {
    ASFunction::clearRefs(stamp);
    // An unreached constructor is released here, so later calls of the class do nothing.
    if (constructor_ && constructor_->getAliveStamp() < stamp) constructor_ = nullptr;
}

void ASClass::markReferences(array<ASObject*>* pending) {
    ASFunction::markReferences(pending);
    // An object is queued only when markReached accepts it, so that its own references are
    // followed in turn.
    if (markReached(constructor_.get())) pending->push_back(constructor_.get());
    for (auto& entry : builtins_)
        if (ASObject* object = entry.value.toObject())
            if (markReached(object)) pending->push_back(object);
}

} // namespace plume
