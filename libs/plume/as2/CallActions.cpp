// Function and method calls and trace.
#include "plume/FunctionCall.h"
#include "plume/as2/ActionRunner.h"
#include "plume/base/Log.h"
#include "plume/base/String.h"
#include "plume/display/Character.h"
#include "plume/player/Player.h"
#include "plume/script/ASFunction.h"
#include "plume/script/CallMethod.h"
#include "plume/script/ClassIds.h"

#include <cstring>
#include <utility>

namespace plume {

namespace {

const ASValue kNull(static_cast<ASObject*>(nullptr));

void callFunction(ActionRunner& run) {
    run.need(2);
    ASEnvironment* env = run.env();
    ASValue function;
    String name("?");
    smart_ptr<ASObject> savedTarget;
    bool retargeted = false;
    if (run.at(0).isString()) {
        name = String(run.at(0).toString());
        int withIndex = -1;
        function = env->getVariable(name, run.with(), &withIndex);
        ASObject* withObject = withIndex >= 0 ? run.with()[withIndex].object.get() : nullptr;
        if (withObject && withObject->is(CLASS_CHARACTER)) {
            savedTarget = env->getTargetObject();
            env->setTarget(withObject);
            retargeted = true;
        }
    } else {
        function = run.at(0);
    }
    ASValue self;
    if (ASObject* object = function.toObject()) {
        ASValue constructor;
        if (object->getConstructor(&constructor)) {
            if (std::strcmp(name.c_str(), "super") == 0) {
                self.setObject(object);
                object->createProto(constructor);
            }
            function = constructor;
        }
    }
    if (!function.isFunction()) logError("error in call_function: '%s' is not a function\n", name.c_str());
    const int n = run.countBelow(2, run.at(1).toNumber());
    run.need(2 + n);
    ASValue result;
    call_method(&result, function, env, self, n, run.indexOf(2), name.c_str());
    if (retargeted) env->setTarget(savedTarget.get());
    run.replace(2 + n, std::move(result));
}

void callMethod(ActionRunner& run) {
    run.need(3);
    const int n = run.countBelow(3, run.at(2).toNumber());
    run.need(3 + n);
    String buffer;
    const String& name = run.nameAt(0, buffer);
    const ASValue object(run.at(1));
    ASValue method, result;
    const int first = run.indexOf(3);
    if (const ASValue* member = run.siteMember(object.toObject(), run.at(0))) {
        method = *member;
        call_method(&result, method, run.env(), object, n, first, name.c_str());
    } else if (object.getMember(name, &method)) {
        if (method.isProperty()) method.callGetter(object, &method);
        call_method(&result, method, run.env(), object, n, first, name.c_str());
    } else if (!run.at(0).isUndefined() && name.length() > 0) {
        logError("error: can't find method %s\n", name.c_str());
    } else if (object.isFunction()) {
        call_method(&result, object, run.env(), object, n, first, name.c_str());
    } else {
        ASObject* target = object.toObject();
        ASValue constructor;
        if (!target || !target->getThisPtr()) {
            logError("error: call_method can't call constructor 0x%p.%s\n", static_cast<void*>(target),
                     name.c_str());
        } else if (target->getConstructor(&constructor)) {
            target->createProto(constructor);
            call_method(&result, constructor, run.env(), object, n, first, name.c_str());
        }
    }
    run.replace(3 + n, std::move(result));
}

void trace(ActionRunner& run) {
    run.need(1);
    Player* player = run.player();
    ASValue native;
    if (player && player->getGlobal()->getNamedMember(String("trace"), &native)) {
        ASValue result;
        call_method(&result, native, run.env(), ASValue(), 1, run.indexOf(0), "trace");
    }
    run.drop(1);
}

} // namespace

void addCallActions(ActionTable& table) {
    table.handlers[0x3D] = callFunction;
    table.handlers[0x52] = callMethod;
    table.handlers[0x26] = trace;
}

} // namespace plume
