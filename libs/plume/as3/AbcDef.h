#pragma once

#include "plume/ASValue.h"
#include "plume/base/Array.h"
#include "plume/base/Hash.h"
#include "plume/base/RefCounted.h"
#include "plume/base/SmartPtr.h"
#include "plume/base/String.h"
#include "plume/base/WeakPtr.h"
#include "plume/script/MemberCache.h"
#include "plume/script/TraitSlots.h"

#include <cstdint>

namespace plume {

class AS3Engine;
class AS3Function;
class ASObject;
class MovieDefinitionSub;
class Player;
class ScriptScope;
class Stream;
class abc_def;

enum AbcNamespaceKind : int32_t { NS_PRIVATE = 0x05 };

enum AbcMultinameKind : uint32_t {
    MN_QNAME = 0x07,
    MN_QNAME_A = 0x0D,
    MN_RTQNAME = 0x0F,
    MN_RTQNAME_A = 0x10,
    MN_RTQNAME_L = 0x11,
    MN_RTQNAME_LA = 0x12,
    MN_MULTINAME = 0x09,
    MN_MULTINAME_A = 0x0E,
    MN_MULTINAME_L = 0x1B,
    MN_MULTINAME_LA = 0x1C,
};

enum AbcTraitKind : uint8_t {
    TRAIT_SLOT = 0,
    TRAIT_METHOD = 1,
    TRAIT_GETTER = 2,
    TRAIT_SETTER = 3,
    TRAIT_CLASS = 4,
    TRAIT_FUNCTION = 5,
    TRAIT_CONST = 6,
};

struct namespac {
    int32_t kind = 0;
    int32_t name = 0;
    hash<int, int> privateNames; // string index to name id, private namespaces only
};

struct multiname {
    uint32_t kind = 0;
    int32_t ns = 0;
    int32_t namespaceSet = 0;
    uint32_t name = 0;

    bool hasSet() const {
        return kind == MN_MULTINAME || kind == MN_MULTINAME_A || kind == MN_MULTINAME_L ||
               kind == MN_MULTINAME_LA;
    }
    bool isRuntimeName() const { return kind == MN_MULTINAME_L; }
};

struct traits_info : RefCounted {
    uint32_t name = 0;
    uint8_t kind = 0;
    uint8_t attributes = 0;
    int32_t slotId = 0;
    int32_t index = 0;
    int32_t vindex = 0;
    uint8_t vkind = 0;
    array<int32_t> metadata;
};

struct except_info : RefCounted {
    int32_t from = 0, to = 0, target = 0, excType = 0, varName = 0;
};

struct option_detail {
    int32_t value = 0;
    uint8_t kind = 0;
};

// The common base of the instance, class and script records; kind 0, 1 or 2.
class ObjectInfo : public TraitSlots {
public:
    enum Kind { INSTANCE = 0, CLASS = 1, SCRIPT = 2 };
    explicit ObjectInfo(abc_def* abc, int kind);
    ~ObjectInfo() override;

    weak_ptr<abc_def> abc;
    int32_t kind;
    array<smart_ptr<traits_info>> traits;
};

class instance_info : public ObjectInfo {
public:
    explicit instance_info(abc_def* abc) : ObjectInfo(abc, INSTANCE) {}
    int32_t index = 0;
    uint32_t name = 0;
    uint32_t superName = 0;
    uint8_t flags = 0;
    int32_t protectedNs = 0;
    array<int32_t> interfaces;
    int32_t iinit = 0;
};

class class_info : public ObjectInfo {
public:
    explicit class_info(abc_def* abc) : ObjectInfo(abc, CLASS) {}
    int32_t cinit = 0;
};

class script_info : public ObjectInfo {
public:
    explicit script_info(abc_def* abc) : ObjectInfo(abc, SCRIPT) {}
    int32_t init = 0;
};

// One ActionScript 3 byte-code block: its pools, methods, records and the objects made from them for
// one Player. Every index read from the block is checked against what it names: a damaged block is
// refused whole, with a log line, before any class of it is registered.
class abc_def : public RefCounted {
public:
    enum SlotPass { EXPLICIT_SLOTS, APPENDED_SLOTS };

    abc_def(Player* player, const String& name);
    ~abc_def() override;

    // The tag's remaining bytes; false (logged) for a damaged block.
    bool read(Stream* in, MovieDefinitionSub* movie);
    bool read(const uint8_t* data, int32_t size);

    const String& getMultinameNamespace(int index);
    const namespac* getMultinameNamespaceInfo(int index) const;
    void getConstantValue(int kind, int index, ASValue* out) const;
    void assignSlots(ObjectInfo* info, const ObjectInfo* source, SlotPass pass);
    void assignStaticSlots(class_info* info);
    void assignInstanceSlots(instance_info* info, class ASClass* klass);
    void initializeTraits(ASObject* object, ObjectInfo* record);
    AS3Function* getEntryPoint() const;
    AS3Function* getClassConstructor(const String& package, const String& className);
    ASObject* createObject(const String& package, const String& className);
    void markReachable();

    // The text of a string index, "" outside the pool.
    const String& stringAt(int index) const;
    // A multiname's name text; the name id; both checked by the reader.
    const String& nameText(int multinameIndex) const;
    int nameId(int multinameIndex) const { return nameIds[multinameIndex]; }
    int multinameCount() const { return multinames.size(); }
    // Where the last property read by a multiname found its member; null for an index past the pool.
    MemberCacheEntry* propertySite(int multinameIndex) {
        if (multinameIndex < 0 || multinameIndex >= multinames.size()) return nullptr;
        if (propertySites_.size() != multinames.size()) propertySites_.resize(multinames.size());
        return &propertySites_[multinameIndex];
    }
    Player* getPlayer() const { return player.get(); }

    weak_ptr<Player> player;
    String name;
    array<int32_t> ints;
    array<uint32_t> uints;
    array<double> doubles;
    array<String> strings; // each with the permanent flag
    array<namespac> namespaces;
    array<array<int32_t>> namespaceSets;
    array<multiname> multinames;
    PermanentString emptyName;
    array<int32_t> nameIds;
    array<smart_ptr<AS3Function>> methods;
    array<smart_ptr<instance_info>> instances;
    array<smart_ptr<class_info>> classes;
    array<smart_ptr<script_info>> scripts;
    array<smart_ptr<ScriptScope>> scriptScopes;
    array<int32_t> shadowedClasses;
    AS3Engine* engine = nullptr;

private:
    friend class AbcReader;
    array<MemberCacheEntry> propertySites_;
    void computeNameIds();
    void registerClasses();
    void releaseShadowedMethods();
    void buildScripts();
};

} // namespace plume
