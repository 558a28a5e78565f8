/*
 * Stores an object's members and decides in which order the places that can answer a name are
 * asked. Access by name id starts in getMemberAt and setMemberAt: a numbered slot first, then a
 * standard member, then the by-name methods, which use the member table and, for reads, built-ins,
 * the class link and the prototype chain. Changes to which entries exist, to flags or to links
 * draw a new layout stamp, and cacheMember hands out table pointers that hold only while that
 * stamp stays the same.
 */
#include "plume/script/ASObject.h"

#include "plume/player/Natives.h"
#include "plume/player/Player.h"
#include "plume/player/StandardMembers.h"
#include "plume/script/ASCppFunction.h"
#include "plume/script/ASFunction.h"
#include "plume/script/ASProperty.h"
#include "plume/script/ClassIds.h"
#include "plume/script/MemberTable.h"
#include "plume/script/NumberText.h"
#include "plume/script/TraitSlots.h"
#include "twf/log/Log.h"

#include <typeinfo>

namespace plume {

// Objects and layout changes draw from one counter, so no two objects share a stamp and a single
// comparison tells both which object it was and in which state. The first stamp is 1; 0 belongs to
// no object.
uint64_t nextLayoutStamp() {
    static uint64_t last = 0; // wide enough never to come round again
    return ++last;
}

// Without a player the object enters no heap, and the marking then treats it as permanently alive.
ASObject::ASObject(Player* player) : player_(player), layout_(nextLayoutStamp()) {
    if (player) player->addToHeap(this);
}

ASObject::~ASObject() {
    delete members_;
}

bool ASObject::is(int classId) const {
    return classId == CLASS_OBJECT;
}

const char* ASObject::toString() {
    return "[object Object]";
}

double ASObject::toNumber() {
    const char* text = toString();
    return parseNumber(text ? text : "");
}

// The table key keeps a pointer to the text, so the name stored must outlive the caller's string.
// A permanent name is its own copy.
const String* ASObject::intern(const String& name) const {
    if (name.isPermanent()) return &name;
    Player* player = player_.get();
    return player ? player->getStrings().get(name) : processStrings().get(name);
}

int ASObject::findMember(const String& name) const {
    return members_ ? members_->find_index(StringIPointer{&name}) : -1;
}

int ASObject::memberCount() const {
    return members_ ? members_->size() : 0;
}

// Clearing comes first, so a bit in both masks ends up set: flags 3 with set 4 and clear 1 become
// 6. A name the object does not own is ignored.
void ASObject::changeMemberFlags(const String& name, uint8_t set, uint8_t clear) {
    const int index = findMember(name);
    if (index < 0) return;
    ASValue& value = members_->entryAt(index).value;
    value.setFlags(uint8_t((value.getFlags() & ~clear) | set));
    changeLayout();
}

void ASObject::changeAllMemberFlags(uint8_t set, uint8_t clear) {
    if (!members_) return;
    for (auto& entry : *members_)
        entry.value.setFlags(uint8_t((entry.value.getFlags() & ~clear) | set));
    changeLayout();
}

bool ASObject::deleteMember(const String& name) {
    const int index = findMember(name);
    if (index < 0) return false;
    members_->erase(index);
    changeLayout();
    return true;
}

// The first match wins: built-in, own table, class link, then the prototype, whose getMemberAt
// repeats the whole search one level up.
bool ASObject::getMemberByName(const String& name, ASValue* out) {
    if (getBuiltinMember(BUILTIN_OBJECT, name, out)) return true;
    const int index = findMember(name);
    if (index >= 0) {
        *out = members_->entryAt(index).value;
    } else if (const ASObject* klass = classLink_.get(); klass && klass->findInstanceMember(name, out)) {
        return true;
    } else {
        ASObject* proto = proto_.get();
        if (!proto || !proto->getMemberAt(proto->findSlot(name), name, out)) return false;
    }
    // Binding here, after the prototype's own call has bound its object, makes an inherited
    // property run against the object that was asked. A match from the class link has already
    // returned.
    if (out->isProperty()) out->setPropertyTarget(this);
    return true;
}

bool ASObject::setMember(const String& name, const ASValue& value) {
    const String* permanent = intern(name);
    const int index = findMember(*permanent);
    if (index >= 0) {
        ASValue& member = members_->entryAt(index).value;
        if (member.isProperty()) {
            ASValue bound;
            // The lookup is repeated to get a copy with its target bound, because the stored entry
            // may be unbound. The setter then receives the value and the property stays in the
            // table.
            if (getMemberAt(findSlot(*permanent), *permanent, &bound)) bound.setPropertyValue(value);
            return true;
        }
        // The hook may run subclass code that changes the table, so the entry is fetched again
        // below instead of using the earlier reference. A read-only member keeps its value, yet
        // the call still returns true. Overwriting needs no new layout stamp, since a cached
        // pointer to the entry then reads the new value.
        notifySetMember(*permanent, value);
        if (!(members_->entryAt(index).value.getFlags() & ASValue::READ_ONLY))
            members_->entryAt(index).value = value;
        return true;
    }
    notifySetMember(*permanent, value);
    if (!members_) members_ = new MemberTable;
    members_->add(StringIPointer{permanent}, value);
    // A new own member can hide one that was found further along, so cached lookups must be
    // repeated.
    changeLayout();
    return true;
}

bool ASObject::getMember(const ASValue& key, ASValue* out) {
    // The buffer has to outlive the reference, which may point into it.
    String buffer;
    const String& name = key.toString(buffer);
    return getMemberAt(findSlot(name), name, out);
}

bool ASObject::setMember(const ASValue& key, const ASValue& value) {
    String buffer;
    const String& name = key.toString(buffer);
    return setMemberAt(findSlot(name), name, value);
}

bool ASObject::deleteMember(const ASValue& key) {
    String buffer;
    return deleteMember(key.toString(buffer));
}

void ASObject::enumerate(array<ASValue>* names) {
    if (!members_) return;
    for (auto& entry : *members_)
        if (!(entry.value.getFlags() & ASValue::DONT_ENUM)) names->push_back(ASValue(*entry.key.text));
}

void ASObject::dump() {
    String indent;
    dump(indent);
}

void ASObject::dump(String& indent) {
    const int length = indent.length();
    // The indent grows by two blanks for each prototype level and is cut back to its old length
    // before returning, so one string serves the whole chain.
    indent += "  ";
    twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "%s*** object 0x%p ***\n", indent.c_str(),
              static_cast<void*>(this));
    dumpMembers(indent);
    if (ASObject* proto = proto_.get()) proto->dump(indent);
    indent.resize(length);
}

void ASObject::dumpMembers(const String& indent) const {
    if (!members_) return;
    const auto line = [&indent](const char* format, const String& name, const void* pointer) {
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, format, indent.c_str(), name.c_str(),
                  pointer);
    };
    for (auto& entry : *members_) {
        const String& name = *entry.key.text;
        const ASValue& value = entry.value;
        const ASObject* object = value.toObject();
        // Properties come first, then the two specific function kinds, and only then
        // CLASS_FUNCTION, which ASFunction answers on behalf of its subclasses too and which would
        // otherwise swallow them.
        if (const ASProperty* property = value.toProperty()) {
            twf::logf(twf::kStandardOutput, twf::LogSeverity::Info,
                      "%s%s: <ASProperty 0x%p, target 0x%p, getter 0x%p, setter 0x%p>\n", indent.c_str(),
                      name.c_str(), static_cast<const void*>(property),
                      static_cast<const void*>(value.getPropertyTarget()),
                      static_cast<const void*>(property->getGetter()),
                      static_cast<const void*>(property->getSetter()));
        } else if (object && object->is(CLASS_SCRIPT_FUNCTION)) {
            line("%s%s: <ASScriptFunction 0x%p>\n", name, object);
        } else if (object && object->is(CLASS_AS3_FUNCTION)) {
            line("%s%s: <as_3_function 0x%p>\n", name, object);
        } else if (object && object->is(CLASS_FUNCTION)) {
            line("%s%s: <ASCppFunction 0x%p>\n", name, object);
        } else if (object) {
            line("%s%s: <ASObject 0x%p>\n", name, object);
        } else {
            twf::logf(twf::kStandardOutput, twf::LogSeverity::Info, "%s%s: %s\n", indent.c_str(),
                      name.c_str(), value.toString());
        }
    }
}

void ASObject::copyTo(ASObject* target) {
    // Copying onto itself would write to the table while it is being walked. Slots and links are
    // not copied; the target's own slots, standard members and setters do get their say over each
    // name.
    if (!members_ || target == this) return;
    for (auto& entry : *members_)
        target->setMemberAt(target->findSlot(*entry.key.text), *entry.key.text, entry.value);
}

int ASObject::findSlot(const String& name) const {
    return traits_ ? traits_->nameIdOf(name) : -1;
}

void ASObject::setTraits(TraitSlots* traits) {
    traits_ = traits;
    changeLayout();
}

void ASObject::cacheMember(const String& name, MemberCacheEntry* entry) const {
    // The stamps are recorded even when no member is, so a failed attempt is remembered too and
    // need not be repeated until the layout changes.
    entry->layout = layout_;
    entry->natives = builtinTablesStamp;
    entry->member = nullptr;
    // Subclasses answer names of their own before the table: only the plain object is cached.
    if (typeid(*this) != typeid(ASObject) || traits_ || getBuiltinMember(BUILTIN_OBJECT, name, nullptr))
        return;
    const int index = findMember(name);
    // This points into the table itself, which is why adding or erasing an entry must change the
    // layout.
    if (index >= 0) entry->member = &members_->entryAt(index).value;
}

bool ASObject::getMemberAt(int nameId, const String& name, ASValue* out) {
    // Two steps lead to a slot: the name id comes from findSlot, and the traits turn it into a
    // slot number. Without traits, or with a number beyond the slots, the search goes on by name.
    const int slot = traits_ && nameId >= 0 ? traits_->slotOf(nameId) : -1;
    if (slot >= 0 && slot < slots_.size()) {
        // A copy, because the getter may run code that resizes or rewrites the slots.
        const ASValue value = slots_[slot];
        if (value.isProperty())
            value.callGetter(ASValue(this), out);
        else
            *out = value;
        return true;
    }
    const int id = getStandardMemberId(name);
    if (id >= 0 && getStandardMember(id, out)) return true;
    return getMemberByName(name, out);
}

bool ASObject::setMemberAt(int nameId, const String& name, const ASValue& value) {
    const int slot = traits_ && nameId >= 0 ? traits_->slotOf(nameId) : -1;
    if (slot >= 0 && slot < slots_.size()) {
        if (slots_[slot].isProperty()) {
            ASValue bound = slots_[slot];
            // The target is bound on the copy, so the value in the slot keeps its own binding.
            bound.setPropertyTarget(this);
            bound.setPropertyValue(value);
        } else {
            slots_[slot] = value;
        }
        return true;
    }
    const int id = getStandardMemberId(name);
    // A standard member the object refuses is stored as an ordinary one.
    if (id >= 0 && setStandardMember(id, value)) return true;
    return setMember(name, value);
}

bool ASObject::getSlot(int index, ASValue* out) const {
    if (index < 0 || index >= slots_.size()) return false;
    *out = slots_[index];
    return true;
}

// Writes the slot directly: a property there is replaced and its setter does not run. An index out
// of range changes nothing.
bool ASObject::setSlot(int index, const ASValue& value) {
    if (index < 0 || index >= slots_.size()) return false;
    slots_[index] = value;
    return true;
}

void ASObject::builtinMember(const String& name, const ASValue& value) {
    ASValue hidden(value);
    // This replaces the whole flag set, so a read-only flag on the incoming value is lost.
    hidden.setFlags(ASValue::DONT_ENUM);
    setMemberAt(findSlot(name), name, hidden);
}

void ASObject::setConstructor(const ASValue& value) {
    constructor_ = value.toFunction();
}

bool ASObject::getConstructor(ASValue* out) const {
    if (!constructor_) return false;
    out->setObject(constructor_.get());
    return true;
}

void ASObject::dropEverything() {
    delete members_;
    // Cleared so that the destructor does not delete the table a second time. The weak links keep
    // nothing alive and are left as they are.
    members_ = nullptr;
    slots_.resize(0);
    traits_ = nullptr;
    proto_ = nullptr;
    constructor_ = nullptr;
    changeLayout();
}

} // namespace plume
