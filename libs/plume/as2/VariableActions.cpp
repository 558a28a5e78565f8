// Variables, locals, deletion and type tests.
#include "plume/as2/ActionRunner.h"
#include "plume/base/String.h"
#include "plume/display/Character.h"
#include "plume/script/ASObject.h"

namespace plume {

namespace {

// The name lies on top of the stack and the value takes its place, so the stack depth stays the
// same.
void getVariable(ActionRunner& run) {
    run.need(1);
    if (const ASValue* member = run.targetMember(run.at(0))) {
        run.at(0) = *member; // in the name's place: a member the site gives is never a property
        return;
    }
    String buffer;
    const String& name = run.nameAt(0, buffer);
    run.replace(1, run.env()->getVariable(name, run.with()));
}

// The value lies on top with the name beneath it. A read-only target member is not written here;
// its name goes on to the environment like that of an ordinary variable. Both paths drop the two
// operands.
void setVariable(ActionRunner& run) {
    run.need(2);
    ASValue* member = run.targetMember(run.at(1));
    if (member && !(member->getFlags() & ASValue::READ_ONLY)) {
        *member = run.at(0);
        run.drop(2);
        return;
    }
    String buffer;
    run.env()->setVariable(run.nameAt(1, buffer), run.at(0), run.with());
    run.drop(2);
}

void defineLocal(ActionRunner& run) {
    run.need(2);
    run.env()->setLocal(String(run.at(1).toString()), run.at(0));
    run.drop(2);
}

void defineLocal2(ActionRunner& run) {
    run.need(1);
    run.env()->declareLocal(String(run.at(0).toString()));
    run.drop(1);
}

// The name lies on top with the object beneath it. The member is overwritten with undefined, and
// the answer pushed tells whether it was found before that write; without an object the answer is
// false.
void deleteMember(ActionRunner& run) {
    run.need(2);
    ASObject* object = run.at(1).toObject();
    const String name(run.at(0).toString());
    ASValue member;
    const bool found = object && object->getNamedMember(name, &member);
    if (found) object->setNamedMember(name, ASValue());
    run.replace(2, ASValue(found));
}

void deleteVariable(ActionRunner& run) {
    run.need(1);
    const String name(run.at(0).toString());
    ASEnvironment* env = run.env();
    bool deleted = false;
    // A variable that reads as undefined counts as absent, and the answer stays false.
    if (!env->getVariableRaw(name, run.with(), nullptr).isUndefined()) {
        const int local = env->findLocal(name, true);
        ASObject* target = env->getTargetObject();
        ASValue member;
        // A local is tried before the target. With x in both, the local is cleared and the
        // target's x keeps its value.
        if (local >= 0) {
            env->localFrames()[local].value.setUndefined();
            deleted = true;
        } else if (target && target->getNamedMember(name, &member)) {
            target->setNamedMember(name, ASValue());
            deleted = true;
        }
    }
    run.replace(1, ASValue(deleted));
}

void typeOf(ActionRunner& run) {
    run.need(1);
    const char* name = run.at(0).typeOf();
    run.replace(1, ASValue(name ? name : ""));
}

// The constructor lies on top and the tested value beneath it, the reverse of castOp.
void instanceOf(ActionRunner& run) {
    run.need(2);
    run.replace(2, ASValue(run.at(1).instanceOf(run.at(0).toFunction())));
}

void castOp(ActionRunner& run) {
    run.need(2);
    ASObject* object = run.at(0).toObject();
    // A value that does not fit becomes null instead of raising an error.
    const bool fits = object && run.at(0).instanceOf(run.at(1).toFunction());
    run.replace(2, ASValue(fits ? object : nullptr));
}

void extends(ActionRunner& run) {
    run.need(2);
    ASObject* superclass = run.at(0).toObject();
    ASObject* subclass = run.at(1).toObject();
    if (superclass && subclass) {
        // The subclass gets a fresh prototype object that links to the superclass's one. Sharing
        // the superclass's prototype directly would make methods added to the subclass show up in
        // the superclass too.
        const String prototypeName("prototype");
        ASValue prototype;
        superclass->getNamedMember(prototypeName, &prototype);
        ASObject* made = new ASObject(run.player());
        made->setPrototype(prototype.toObject());
        made->setConstructor(ASValue(superclass));
        subclass->setNamedMember(prototypeName, ASValue(made));
    }
    run.drop(2);
}

// Pushes the end marker and the object's member names.
void pushNames(ActionRunner& run, ASObject* object) {
    const smart_ptr<ASObject> held(object);
    // The marker goes in beneath the names, so a loop that pops names meets it last. For names a
    // and b the stack holds null, a, b and b is popped first; without an object the loop finds the
    // marker at once.
    run.push(ASValue(static_cast<ASObject*>(nullptr)));
    if (!object) return;
    array<ASValue> names;
    object->enumerate(&names);
    for (const ASValue& name : names)
        run.push(name);
}

void enumerate(ActionRunner& run) {
    run.need(1);
    const ASValue value = run.env()->getVariable(String(run.at(0).toString()), run.with());
    run.drop(1);
    pushNames(run, value.toObject());
}

void enumerate2(ActionRunner& run) {
    run.need(1);
    // Held before the drop, because the stack value may be the object's last owner.
    const smart_ptr<ASObject> object(run.at(0).toObject());
    run.drop(1);
    pushNames(run, object.get());
}

} // namespace

void addVariableActions(ActionTable& table) {
    // The index is the SWF action code that the handler runs.
    table.handlers[0x1C] = getVariable;
    table.handlers[0x1D] = setVariable;
    table.handlers[0x3C] = defineLocal;
    table.handlers[0x41] = defineLocal2;
    table.handlers[0x3A] = deleteMember;
    table.handlers[0x3B] = deleteVariable;
    table.handlers[0x44] = typeOf;
    table.handlers[0x54] = instanceOf;
    table.handlers[0x2B] = castOp;
    table.handlers[0x69] = extends;
    table.handlers[0x46] = enumerate;
    table.handlers[0x55] = enumerate2;
}

} // namespace plume
