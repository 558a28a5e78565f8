// Members, array and object literals and the two forms of new.
#include "plume/FunctionCall.h"
#include "plume/as2/ActionRunner.h"
#include "plume/base/Log.h"
#include "plume/base/String.h"
#include "plume/player/Player.h"
#include "plume/script/ASArray.h"
#include "plume/script/ASFunction.h"
#include "plume/script/ASObject.h"
#include "plume/script/CallMethod.h"
#include "plume/script/ClassIds.h"

#include <cmath>
#include <utility>

namespace plume {

namespace {

// Number keys go to getMember and setMember as values; all others, NaN included, are used as
// names.
bool isNumberKey(const ASValue& key) {
    return key.getType() == ASValue::NUMBER && !std::isnan(key.toNumber());
}

void getMember(ActionRunner& run) {
    run.need(2);
    // siteMember is asked first; only when it has no answer does the full lookup below run.
    if (const ASValue* member = run.siteMember(run.at(1).toObject(), run.at(0))) {
        ASValue found(*member); // taken before the operands go: they may hold the object's last count
        run.replace(2, std::move(found));
        return;
    }
    // Holds a count of its own, so the object outlives the operands that replace takes away.
    const smart_ptr<ASObject> object(run.at(1).toObject());
    ASValue found;
    if (object) {
        const ASValue& key = run.at(0);
        bool known = false;
        if (isNumberKey(key)) {
            known = object->getMember(key, &found);
        } else {
            String buffer;
            known = object->getNamedMember(key.toString(buffer), &found);
        }
        if (!known) {
            ASValue resolve;
            if (object->getNamedMember(String("__resolve"), &resolve) && resolve.isFunction()) {
                const ASValue self(object.get());
                // The handler `__resolve` gets the missing key as its one argument, read directly
                // from its place on the stack. The operands must therefore stay until the call is
                // over.
                call_method(&found, resolve, run.env(), self, 1, run.indexOf(0), "__resolve");
            }
        }
    } else {
        String buffer;
        ASValue member;
        // The value is not an object, but it may still have members, as a string does. A property
        // is turned into its value by its getter, with the original value as `this`.
        if (run.at(1).getMember(run.at(0).toString(buffer), &member)) {
            if (member.isProperty()) member.callGetter(run.at(1), &member);
            found = std::move(member);
        }
    }
    run.replace(2, std::move(found));
}

// From the deepest operand up: object, key, value. When the first is no object nothing is stored,
// but all three are dropped just the same.
void setMember(ActionRunner& run) {
    run.need(3);
    const smart_ptr<ASObject> object(run.at(2).toObject());
    if (object) {
        const ASValue& key = run.at(1);
        String buffer;
        if (isNumberKey(key))
            object->setMember(key, run.at(0));
        else
            object->setNamedMember(run.nameAt(1, buffer), run.at(0));
    }
    run.drop(3);
}

void initArray(ActionRunner& run) {
    run.need(1);
    // The constructor takes the count and the elements from the stack itself, within the run's part.
    const int count = run.countBelow(1, run.at(0).toNumber());
    // The limited count is written back because arrayConstructor reads it from the stack again.
    run.at(0).setNumber(count);
    ASValue result;
    FunctionCall call;
    call.result = &result;
    call.env = run.env();
    // No arguments are passed the usual way; -1 sets this call apart from one with a real argument
    // count.
    call.nargs = -1;
    call.firstArgBottomIndex = -1;
    call.name = "array";
    arrayConstructor(call);
    run.push(result);
}

void initObject(ActionRunner& run) {
    run.need(1);
    // Counted in values, two to a pair, and halved again afterwards: an odd answer such as 5 makes
    // 2 whole pairs.
    const int pairs = run.countBelow(1, run.at(0).toNumber() * 2) / 2;
    run.drop(1);
    ASObject* object = new ASObject(run.player());
    // Keeps the new object alive while its members are set and until it is pushed.
    const ASValue made(object);
    for (int i = 0; i < pairs; ++i) {
        // The value is on top with its name below. The pairs come off from the top, so of two
        // pairs with the same name the one pushed first is set last.
        object->setNamedMember(String(run.at(1).toString()), run.at(0));
        run.drop(2);
    }
    run.push(made);
}

// Runs a constructor on `n` arguments below the stack index `first`; null when it makes no object.
ASValue construct(ActionRunner& run, const ASValue& constructor, int n, int first, const char* name,
                  bool nativeAnswersAnything) {
    ASFunction* function = constructor.toFunction();
    ASValue result;
    // A native constructor gets a null `this` and makes the object itself; what it returns is the
    // result.
    if (function && function->is(CLASS_CPP_FUNCTION)) {
        call_method(&result, constructor, run.env(), ASValue(static_cast<ASObject*>(nullptr)), n, first,
                    "new");
        // newObject accepts whatever a native returns, even a number; newMethod asks for null in
        // place of anything that is no object.
        if (!nativeAnswersAnything && !result.toObject()) result = ASValue(static_cast<ASObject*>(nullptr));
    } else if (function && function->is(CLASS_SCRIPT_FUNCTION)) {
        // For a script function the object exists before the call. It is already held by `result`,
        // gets its prototype from the constructor and is passed as `this`. What the function
        // returns is ignored.
        ASObject* object = new ASObject(run.player());
        result.setObject(object);
        object->createProto(constructor)->setThisPtr(object);
        ASValue ignored;
        call_method(&ignored, constructor, run.env(), result, n, first, name);
        object->setConstructor(constructor);
    }
    // Made objects of both kinds get the Player's current stamp.
    if (ASObject* made = result.toObject())
        if (Player* player = run.player()) made->setAliveStamp(player->getStamp());
    return result;
}

void newObject(ActionRunner& run) {
    run.need(2);
    String buffer;
    const String name(run.at(0).toString(buffer));
    // The class name is on top, the argument count below it and the arguments below that. With n =
    // 2, four operands are replaced by one result.
    const int n = run.countBelow(2, run.at(1).toNumber());
    run.need(2 + n);
    const ASValue constructor = run.env()->getVariable(name, run.with());
    ASValue result;
    if (constructor.isFunction())
        result = construct(run, constructor, n, run.indexOf(2), name.c_str(), true);
    else
        logError("can't create object with unknown class '%s'\n", name.c_str());
    run.replace(2 + n, std::move(result));
}

// From the top: the method, the object it belongs to, the argument count, then the arguments. A
// function on top is used directly and the object is not looked at; otherwise the top is the name
// of a member of the object.
void newMethod(ActionRunner& run) {
    run.need(3);
    const int n = run.countBelow(3, run.at(2).toNumber());
    run.need(3 + n);
    ASValue constructor;
    if (run.at(0).isFunction()) {
        constructor = run.at(0);
    } else if (ASObject* object = run.at(1).toObject()) {
        if (!object->getNamedMember(String(run.at(0).toString()), &constructor)) constructor.setUndefined();
    }
    ASValue result(static_cast<ASObject*>(nullptr));
    if (constructor.isFunction()) {
        result = construct(run, constructor, n, run.indexOf(3), "???", false);
        // Covers functions that construct handles in neither of its branches, so a script sees an
        // object or null here.
        if (!result.isObject()) result = ASValue(static_cast<ASObject*>(nullptr));
    }
    run.replace(3 + n, std::move(result));
}

} // namespace

void addObjectActions(ActionTable& table) {
    table.handlers[0x4E] = getMember;
    table.handlers[0x4F] = setMember;
    table.handlers[0x42] = initArray;
    table.handlers[0x43] = initObject;
    table.handlers[0x40] = newObject;
    table.handlers[0x53] = newMethod;
}

} // namespace plume
