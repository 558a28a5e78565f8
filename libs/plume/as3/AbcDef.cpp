/*
 * Turns a parsed byte-code block into live classes, script scopes and member values, and answers
 * lookups in its constant pools. computeNameIds first reduces names to integer ids;
 * registerClasses then makes the classes, buildScripts gives the scripts their slots and scopes,
 * and releaseShadowedMethods drops the methods of duplicate classes. The steps share the methods
 * and shadowedClasses arrays and rely on that order. Slot numbers sit in each record keyed by name
 * id, and initializeTraits fills an object from the same records.
 */
#include "plume/as3/AbcDef.h"

#include "plume/as3/AS3Engine.h"
#include "plume/as3/AS3Function.h"
#include "plume/as3/ASClass.h"
#include "plume/as3/ASPackage.h"
#include "plume/as3/ScriptScope.h"
#include "plume/player/Player.h"
#include "plume/script/ASProperty.h"
#include "plume/script/ClassIds.h"

namespace plume {

namespace {

enum ConstantKind : int {
    CONST_UNDEFINED = 0x00,
    CONST_STRING = 0x01,
    CONST_INT = 0x03,
    CONST_UINT = 0x04,
    CONST_DOUBLE = 0x06,
    CONST_NAMESPACE = 0x08,
    CONST_FALSE = 0x0A,
    CONST_TRUE = 0x0B,
    CONST_NULL = 0x0C,
};

// One shared object, because the callers return it by reference and it has to outlive the call.
const String& emptyText() {
    static const PermanentString empty{String("")};
    return empty;
}

// Slot and accessor values are stored in the slot; everything else is a member write.
bool isAccessor(uint8_t kind) {
    return kind == TRAIT_GETTER || kind == TRAIT_SETTER;
}

// Adds a getter or setter to the accessor pair stored for the name, unbound: reads bind it to the
// object they are made on.
void storeAccessor(ASObject* object, int nameId, const String& text, uint8_t kind, AS3Function* method) {
    const int slot = object->getTraits() ? object->getTraits()->slotOf(nameId) : -1;
    ASValue current;
    if (slot >= 0) object->getSlot(slot, &current);
    ASValue getter, setter;
    // A getter and a setter of one name arrive as two traits. The second finds the pair made by
    // the first, copies both halves and replaces only its own, so the order of the two does not
    // matter.
    if (ASProperty* pair = current.toProperty()) {
        getter.setObject(pair->getGetter());
        setter.setObject(pair->getSetter());
    }
    (kind == TRAIT_GETTER ? getter : setter).setObject(method);
    ASValue accessor;
    accessor.setProperty(new ASProperty(getter, setter), nullptr);
    // An object without traits, or with fewer slots than the number found, gets the pair as an
    // ordinary member under its text.
    if (slot >= 0 && slot < object->slotCount())
        object->setSlot(slot, accessor);
    else
        object->setMember(text, accessor);
}

} // namespace

ObjectInfo::ObjectInfo(abc_def* owner, int recordKind) : abc(owner), kind(recordKind) {}

ObjectInfo::~ObjectInfo() = default;

abc_def::abc_def(Player* owner, const String& movieName)
    : player(owner), name(movieName), emptyName(String("")) {
    // Without a player the engine stays null, and the methods here test for that before they use
    // it.
    engine = owner ? owner->getAS3Engine() : nullptr;
    if (owner) owner->setAS3(true);
    if (engine) engine->registerABC(this);
}

abc_def::~abc_def() = default;

const String& abc_def::stringAt(int index) const {
    return index >= 0 && index < strings.size() ? strings[index] : emptyText();
}

const String& abc_def::nameText(int multinameIndex) const {
    if (multinameIndex < 0 || multinameIndex >= multinames.size()) return emptyText();
    return stringAt(int(multinames[multinameIndex].name));
}

// Gives each multiname the integer id that slots and members are keyed by. The result runs
// parallel to multinames, which is why nameId can index it directly with an index the reader has
// checked.
void abc_def::computeNameIds() {
    nameIds.resize(multinames.size());
    for (int i = 0; i < multinames.size(); ++i) {
        multiname& m = multinames[i];
        const String& text = stringAt(int(m.name));
        int id = -1;
        if (!m.hasSet()) {
            namespac& ns = namespaces[m.ns];
            // The id of a private name is remembered in its namespace, so two multinames with the
            // same private namespace and string index share one id, apart from the id an equal
            // text gets below.
            if (ns.kind == NS_PRIVATE && !ns.privateNames.get(int(m.name), &id)) {
                id = engine ? engine->internName(text, false) : -1;
                ns.privateNames.set(int(m.name), id);
            }
        } else {
            // A name with a namespace set takes the first private id recorded in those namespaces,
            // in set order; with none found, id stays negative and the text is interned as a
            // shared name.
            for (int32_t n : namespaceSets[m.namespaceSet])
                if (namespaces[n].privateNames.get(int(m.name), &id)) break;
        }
        if (id < 0 && engine) id = engine->internName(text, true);
        nameIds[i] = id;
    }
}

const String& abc_def::getMultinameNamespace(int index) {
    if (index <= 0 || index >= multinames.size()) return emptyName;
    multiname& m = multinames[index];
    switch (m.kind) {
    case MN_MULTINAME_L:
    case MN_MULTINAME_LA:
        // Taking entry 0 relies on readMultiname having refused an empty set.
        return stringAt(namespaces[namespaceSets[m.namespaceSet][0]].name);
    case MN_MULTINAME:
    case MN_MULTINAME_A: {
        // A namespace index other than 0 is the answer of an earlier search, or the name's own, so
        // the packages are not searched again.
        if (m.ns) return stringAt(namespaces[m.ns].name);
        const String& className = stringAt(int(m.name));
        // The first namespace of the set whose package already holds a class of this name wins. It
        // is stored in m.ns, which is why this method cannot be const. A failed search stores
        // nothing, so a later call can succeed once the class has been registered.
        for (int32_t n : namespaceSets[m.namespaceSet]) {
            const String& package = stringAt(namespaces[n].name);
            ASPackage* found = engine ? engine->findPackage(package, false) : nullptr;
            if (found && found->findClass(className, false)) {
                m.ns = n;
                return package;
            }
        }
        return emptyName;
    }
    default:
        return stringAt(namespaces[m.ns].name);
    }
}

const namespac* abc_def::getMultinameNamespaceInfo(int index) const {
    if (index < 0 || index >= multinames.size()) return nullptr;
    const multiname& m = multinames[index];
    // Unlike getMultinameNamespace this does not search: it uses a namespace found earlier, else
    // the first of the set.
    if (m.hasSet() && m.ns == 0) return &namespaces[namespaceSets[m.namespaceSet][0]];
    return &namespaces[m.ns];
}

// An index outside its pool gives 0 for numbers and "" for strings, so callers may pass indexes
// the reader stored unchecked, such as a trait's vindex. Kinds not listed give undefined.
void abc_def::getConstantValue(int kind, int index, ASValue* out) const {
    switch (kind) {
    case CONST_STRING:
        out->setString(stringAt(index));
        break;
    case CONST_INT:
        out->setNumber(index >= 0 && index < ints.size() ? ints[index] : 0);
        break;
    case CONST_UINT:
        out->setNumber(index >= 0 && index < uints.size() ? uints[index] : 0);
        break;
    case CONST_DOUBLE:
        out->setNumber(index >= 0 && index < doubles.size() ? doubles[index] : 0);
        break;
    case CONST_FALSE:
        out->setBool(false);
        break;
    case CONST_TRUE:
        out->setBool(true);
        break;
    case CONST_NULL:
        out->setObject(nullptr);
        break;
    default:
        out->setUndefined();
        break;
    }
}

void abc_def::registerClasses() {
    if (!engine) return;
    Player* owner = getPlayer();
    for (int i = 0; i < instances.size(); ++i) {
        instance_info* info = instances[i].get();
        const String package = getMultinameNamespace(int(info->name));
        const String& className = nameText(int(info->name));
        ASPackage* home = engine->findPackage(package, true);
        // The first definition of a class wins. A later one of the same package and name is only
        // noted by index, so that releaseShadowedMethods can drop its methods after the scripts
        // are built.
        if (ASClass* existing = home->findClass(className, false)) {
            shadowedClasses.push_back(i);
            if (existing->getInstanceRecord() && !existing->isInitialized()) existing->staticInit();
            continue;
        }
        // Super classes are looked up while the loop runs, so one from this block must have a
        // lower index to be registered by then. A superName of 0 means no super class.
        ASClass* superClass = info->superName ? engine->findClass(getMultinameNamespace(int(info->superName)),
                                                                  nameText(int(info->superName)), false)
                                              : nullptr;
        ASClass* klass = new ASClass(owner, superClass, className,
                                     superClass ? superClass->getCreator() : nullptr, ASValue(), info);
        home->registerClass(klass);
        for (int32_t n : info->interfaces)
            if (ASClass* face = engine->findClass(getMultinameNamespace(n), nameText(n), false))
                klass->addInterface(face);
    }
}

void abc_def::buildScripts() {
    for (const smart_ptr<script_info>& script : scripts) {
        // Explicit slots go first, so that the appended ones are numbered after the highest
        // explicit id. All scripts get their slots before the first scope is filled.
        assignSlots(script.get(), script.get(), EXPLICIT_SLOTS);
        assignSlots(script.get(), script.get(), APPENDED_SLOTS);
    }
    for (const smart_ptr<script_info>& script : scripts) {
        ScriptScope* scope = new ScriptScope(getPlayer());
        scriptScopes.push_back(scope);
        // The traits must be attached before initializeTraits, which takes the number of slots
        // from them.
        scope->setTraits(script.get());
        initializeTraits(scope, script.get());
    }
}

void abc_def::releaseShadowedMethods() {
    for (int32_t i : shadowedClasses) {
        instance_info* info = instances[i].get();
        // Only the table's references are dropped here, so entries of methods can be null from now
        // on; markReachable tests for that.
        for (const smart_ptr<traits_info>& t : info->traits)
            if (t->kind == TRAIT_METHOD || isAccessor(t->kind)) methods[t->index] = nullptr;
        methods[info->iinit] = nullptr;
    }
    shadowedClasses.resize(0);
}

// The trait names are indexes into this block's multinames, so source must be a record of this
// block, while info may belong to another one.
void abc_def::assignSlots(ObjectInfo* info, const ObjectInfo* source, SlotPass pass) {
    for (const smart_ptr<traits_info>& t : source->traits) {
        const int n = nameId(int(t->name));
        // A name that already has a slot keeps it. This lets a getter and its setter share one
        // slot, and a class reuse the slot of a member it overrides.
        if (info->slotOfName.get(n, nullptr)) continue;
        const bool isExplicit =
            (t->kind == TRAIT_SLOT || t->kind == TRAIT_CONST || t->kind == TRAIT_CLASS) && t->slotId != 0;
        if (isExplicit != (pass == EXPLICIT_SLOTS)) continue;
        if (engine) info->nameIdOfName.set(engine->nameOf(n), n);
        if (isExplicit) {
            info->slotOfName.set(n, t->slotId);
            // The count stays one above the highest id: explicit ids 1 and 3 raise a lower count
            // to 4, and the first appended trait then gets slot 4.
            if (t->slotId + 1 > info->slotCount) info->slotCount = t->slotId + 1;
        } else {
            info->slotOfName.set(n, info->slotCount++);
        }
    }
}

void abc_def::assignStaticSlots(class_info* info) {
    assignSlots(info, info, EXPLICIT_SLOTS);
    assignSlots(info, info, APPENDED_SLOTS);
}

void abc_def::assignInstanceSlots(instance_info* info, ASClass* klass) {
    const array<weak_ptr<ASClass>>& chain = klass->getChain();
    // The chain is walked from its last link to its first, all into the one record, so links
    // visited earlier fix the slot numbers and later ones only add names.
    for (int i = chain.size() - 1; i >= 0; --i) {
        ASClass* link = chain[i].get();
        if (!link || !link->getInstanceRecord()) continue;
        abc_def* owner = link->getInstanceRecord()->abc.get();
        // Each link's own block does the numbering, because trait names can only be resolved in
        // the pool they were read with.
        if (owner) owner->assignSlots(info, link->getInstanceRecord(), APPENDED_SLOTS);
    }
}

void abc_def::initializeTraits(ASObject* object, ObjectInfo* record) {
    // The slots are sized once, from the object's own traits; an object that already has slots
    // keeps its count.
    if (object->slotCount() == 0) {
        const TraitSlots* own = object->getTraits();
        if (own && own->slotCount >= 1) object->setSlotCount(own->slotCount);
    }
    for (const smart_ptr<traits_info>& t : record->traits) {
        const int n = nameId(int(t->name));
        const String& text = engine ? engine->nameOf(n) : emptyText();
        ASValue v;
        switch (t->kind) {
        case TRAIT_SLOT:
        case TRAIT_CONST:
            switch (t->vkind) {
            case CONST_UNDEFINED:
                break;
            case CONST_STRING:
            case CONST_INT:
            case CONST_UINT:
            case CONST_DOUBLE:
            case CONST_FALSE:
            case CONST_TRUE:
            case CONST_NULL:
                getConstantValue(t->vkind, t->vindex, &v);
                break;
            case CONST_NAMESPACE:
                v.setObject(nullptr);
                break;
            default: {
                const String& type = nameText(t->index);
                if (t->index == 0) break;
                if (type == "Boolean")
                    v.setBool(false);
                else if (type == "int" || type == "uint" || type == "Number")
                    v.setNumber(0);
                else
                    v.setObject(nullptr);
            }
            }
            break;
        case TRAIT_METHOD:
            v.setObject(methods[t->index].get());
            break;
        case TRAIT_GETTER:
        case TRAIT_SETTER:
            storeAccessor(object, n, text, t->kind, methods[t->index].get());
            break;
        case TRAIT_CLASS: {
            ASClass* klass =
                engine ? engine->findClass(getMultinameNamespace(int(t->name)), text, false) : nullptr;
            v.setObject(klass);
            // A script scope also gets the class under the slot number written in the block,
            // besides the write by name below.
            if (object->is(ScriptScope::kClassId)) object->setSlot(t->slotId, v);
            break;
        }
        default:
            break;
        }
        // Accessors were stored by storeAccessor; writing v here would replace the pair with
        // undefined.
        if (!isAccessor(t->kind)) object->setMemberAt(n, text, v);
    }
}

AS3Function* abc_def::getEntryPoint() const {
    // The last script of a block is its entry point. A refused block has had its scripts emptied
    // and gives null.
    if (scripts.empty()) return nullptr;
    return methods[scripts.back()->init].get();
}

AS3Function* abc_def::getClassConstructor(const String& package, const String& className) {
    ASClass* klass = engine ? engine->findClass(package, className, true) : nullptr;
    if (!klass || !klass->getInstanceRecord()) return nullptr;
    ASFunction* constructor = klass->getConstructorFunction();
    // The type is tested before the cast, as a class may have a constructor that is no byte-code
    // function.
    return constructor && constructor->is(CLASS_AS3_FUNCTION) ? static_cast<AS3Function*>(constructor)
                                                              : nullptr;
}

ASObject* abc_def::createObject(const String& package, const String& className) {
    return engine ? engine->createObject(package, className) : nullptr;
}

void abc_def::markReachable() {
    for (const smart_ptr<ScriptScope>& scope : scriptScopes)
        scope->thisAlive();
    for (const smart_ptr<AS3Function>& method : methods)
        if (method) method->thisAlive();
}

} // namespace plume
