// ASObject, part: prototypes, constructors and instanceof.
#include "plume/script/ASCppFunction.h"
#include "plume/script/ASObject.h"
#include "plume/script/ClassIds.h"
#include "plume/script/MemberTable.h"

namespace plume {

ASObject* ASObject::createProto(const ASValue& constructor) {
    ASObject* proto = new ASObject(getPlayer());
    // Holding the new object at once keeps it alive during the calls below; the caller gets a
    // pointer it does not own.
    proto_ = proto;
    changeLayout();
    proto->thisPtr_ = thisPtr_.get();
    ASValue prototypeValue;
    ASObject* prototype = nullptr;
    const String prototypeName("prototype");
    ASObject* source = constructor.toObject();
    if (source && source->getMemberAt(source->findSlot(prototypeName), prototypeName, &prototypeValue))
        prototype = prototypeValue.toObject();
    if (prototype) {
        // Own members win over the copied ones, except where the prototype brought a property.
        const MemberTable saved = members_ ? *members_ : MemberTable();
        // The prototype's members go into this object itself, not into the new proto, which
        // receives only the constructor link.
        prototype->copyTo(this);
        for (int i = 0; i < saved.capacity(); ++i) {
            const auto& entry = saved.entryAt(i);
            if (entry.isEmpty()) continue;
            ASValue current;
            // If this object had x = 1 and the prototype brings x = 5, x now reads 5 and is set
            // back to 1. If x arrived as a property, its setter receives the 1 instead.
            getMemberAt(findSlot(*entry.key.text), *entry.key.text, &current);
            if (current.isProperty() && !entry.value.isProperty())
                current.setPropertyValue(entry.value);
            else if (current != entry.value)
                setMemberAt(findSlot(*entry.key.text), *entry.key.text, entry.value);
        }
        if (prototype->constructor_) proto->constructor_ = prototype->constructor_;
    }
    constructor_ = constructor.toFunction();
    return proto;
}

bool ASObject::instanceOf(ASObject* constructor) {
    if (!constructor) return false;
    // Each level of the prototype chain is tested by its constructor link.
    for (ASObject* x = this; x; x = x->proto_.get()) {
        ASObject* k = x->constructor_.get();
        if (x->is(CLASS_FUNCTION) && x == constructor) return true;
        for (int kind : {CLASS_SCRIPT_FUNCTION, CLASS_AS3_FUNCTION})
            if (constructor->is(kind) && k == constructor) return true;
        // Native functions match by the native they wrap, so two separate wrappers of one native
        // count as the same constructor.
        if (constructor->is(CLASS_CPP_FUNCTION) && k && k->is(CLASS_CPP_FUNCTION) &&
            static_cast<ASCppFunction*>(k)->getNative() ==
                static_cast<ASCppFunction*>(constructor)->getNative())
            return true;
        // A constructor may itself descend from the one sought; k != x stops a function that is
        // its own constructor from recursing forever.
        if (k && k != x && k->instanceOf(constructor)) return true;
    }
    return false;
}

} // namespace plume
