// The top-level package: the primitive classes, Error, Array, Math and trace.
#include "plume/FunctionCall.h"
#include "plume/as2/MathObject.h"
#include "plume/as3/AS3Engine.h"
#include "plume/as3/ASError.h"
#include "plume/as3/ASPackage.h"
#include "plume/as3/BuiltinPackages.h"
#include "plume/base/Log.h"
#include "plume/player/Player.h"
#include "plume/script/ASArray.h"
#include "plume/script/ASCppFunction.h"
#include "plume/script/NumberConversion.h"

#include <cstdio>

namespace plume {

namespace {

// Counts the 8 characters of "[Error] " and the closing zero, so 503 bytes of message fit;
// snprintf cuts off the rest.
constexpr int kErrorTextSize = 512;

ASObject* createPlainObject(Player* player) {
    return new ASObject(player);
}

ASObject* createError(Player* player) {
    return new ASError(player);
}

ASObject* createArray(Player* player) {
    return ASArray::create(player);
}

void constructObject(const FunctionCall&) {}

// Called as functions these convert their argument; `new` ignores the result.
void constructNumber(const FunctionCall& call) {
    // Serves Number, int and uint alike, and does not round: 3.7 stays 3.7. The function `int` has
    // its own conversion in toInt.
    call.result->setNumber(call.nargs > 0 ? call.arg(0).toNumber() : 0);
}

void constructBoolean(const FunctionCall& call) {
    call.result->setBool(call.nargs > 0 && call.arg(0).toBool());
}

void constructString(const FunctionCall& call) {
    // Room for the text of a value that is not itself a string; it must live until setString has
    // run.
    String buffer;
    call.result->setString(call.nargs > 0 ? call.arg(0).toString(buffer) : String(""));
}

void constructError(const FunctionCall& call) {
    ASObject* self = call.thisPtr;
    if (!self || !self->is(ASError::kClassId)) return;
    const ASValue& message = call.arg(0);
    // A message that is not a string is not converted but replaced by an empty one.
    static_cast<ASError*>(self)->message = message.isString() ? String(message.toString()) : String("");
}

void trace(const FunctionCall& call) {
    String buffer;
    logMsg("%s\n", call.arg(0).toString(buffer).c_str());
}

void toInt(const FunctionCall& call) {
    call.result->setNumber(toInt32(call.arg(0).toNumber()));
}

// The AS2 Math object's members copied onto the class object.
ASClass* createMathClass(Player* player) {
    // Math gets neither an instance creator nor a constructor function; it only carries members.
    ASClass* math = new ASClass(player, String("Math"), nullptr, ASValue());
    smart_ptr<ASObject> source(createMathObject(player));
    array<ASValue> names;
    // Must come before enumerate, which passes over members flagged DONT_ENUM; without it the
    // builtin functions would not be listed and so not copied. Only the temporary source object is
    // changed.
    source->changeAllMemberFlags(0, ASValue::DONT_ENUM);
    source->enumerate(&names);
    for (const ASValue& name : names) {
        const String text(name.toString());
        ASValue value;
        if (source->getMemberByName(text, &value)) math->setNamedMember(text, value);
    }
    return math;
}

} // namespace

const char* ASError::toString() {
    // One buffer serves all errors, so the returned text holds only until the next call; a caller
    // that needs it longer must copy it.
    static char text[kErrorTextSize];
    std::snprintf(text, sizeof text, "[Error] %s", message.c_str());
    return text;
}

bool ASError::getStandardMember(int id, ASValue* out) {
    if (id != kMessageMember) return false;
    out->setString(message);
    return true;
}

// A null creator means script cannot make instances, and a null constructor leaves the class with
// an empty function value. The class is registered before it is returned; callers use the pointer
// to add methods.
ASClass* registerNativeClass(ASPackage* package, const char* name, ASClass::Creator creator,
                             NativeFunction constructor, ASClass* superClass) {
    Player* player = package->getPlayer();
    ASValue function;
    if (constructor) function.setObject(new ASCppFunction(player, constructor));
    ASClass* klass = superClass ? new ASClass(player, superClass, String(name), creator, function, nullptr)
                                : new ASClass(player, String(name), creator, function);
    package->registerClass(klass);
    return klass;
}

// For classes whose creator already makes the complete object: arguments are ignored and no result
// is set.
void constructNothing(const FunctionCall&) {}

// Both arrays are read by the same index and must hold at least `count` entries. Each function is
// wrapped in an object of its own.
void addBuiltinMethods(ASClass* klass, const char* const* names, const NativeFunction* natives, int count) {
    for (int i = 0; i < count; ++i)
        klass->addBuiltinMethod(String(names[i]), ASValue(static_cast<ASObject*>(
                                                      new ASCppFunction(klass->getPlayer(), natives[i]))));
}

ASClass* createArrayClass(Player* player) {
    // Array brings a ready constructor object instead of a native function, so it cannot go
    // through registerNativeClass.
    return new ASClass(player, String("Array"), &createArray, ASValue(createArrayConstructor(player)));
}

// Builds and returns the package without entering it in the engine; that is left to the caller.
ASPackage* createTopLevelPackage(AS3Engine* engine) {
    Player* player = engine->getPlayer();
    ASPackage* top = new ASPackage(player, String(""));
    registerNativeClass(top, "Object", &createPlainObject, &constructObject, nullptr);
    registerNativeClass(top, "String", &createPlainObject, &constructString, nullptr);
    for (const char* name : {"Number", "int", "uint"})
        registerNativeClass(top, name, &createPlainObject, &constructNumber, nullptr);
    registerNativeClass(top, "Boolean", &createPlainObject, &constructBoolean, nullptr);
    registerNativeClass(top, "Function", nullptr, nullptr, nullptr);
    registerNativeClass(top, "Error", &createError, &constructError, nullptr);
    top->registerClass(createArrayClass(player));
    top->registerClass(createMathClass(player));
    top->registerFunction(String("trace"),
                          ASValue(static_cast<ASObject*>(new ASCppFunction(player, &trace))));
    // The name `int` is registered twice, as a class above and as a function here, each with its
    // own conversion.
    top->registerFunction(String("int"), ASValue(static_cast<ASObject*>(new ASCppFunction(player, &toInt))));
    return top;
}

} // namespace plume
