/*
 * Implements script-visible global functions and the methods shared by objects, numbers and
 * booleans. One installer puts the functions and the Selection object on a given global object;
 * the other fills the built-in method tables. The natives take their receiver and arguments from
 * the FunctionCall and answer through its result. Those that report success store false first, so
 * that an early return reads as failure.
 */
#include "plume/as2/GlobalFunctions.h"

#include "plume/FunctionCall.h"
#include "plume/as2/ASColor.h"
#include "plume/as2/ASDate.h"
#include "plume/base/Log.h"
#include "plume/base/String.h"
#include "plume/display/Character.h"
#include "plume/display/CharacterDef.h"
#include "plume/player/Natives.h"
#include "plume/player/Player.h"
#include "plume/player/Root.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ASObject.h"
#include "plume/script/ASProperty.h"
#include "plume/script/BuiltinMethods.h"
#include "plume/script/ClassIds.h"
#include "plume/script/NumberConversion.h"
#include "plume/script/NumberText.h"

namespace plume {

namespace {

constexpr uint8_t kFlagBits = 7;
constexpr int kMinRadix = 2;
constexpr int kMaxRadix = 36;
constexpr int kOldSwfVersion = 5;
// As the player has always printed them: the last four values come out of order.
constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZW";

void objectFunction(const FunctionCall& call) {
    call.result->setObject(new ASObject(callerPlayer(call)));
}

// Only a call with exactly one argument converts it; any other count gives 0.
void numberFunction(const FunctionCall& call) {
    call.result->setNumber(call.nargs == 1 ? call.arg(0).toNumber() : 0);
}

void booleanFunction(const FunctionCall& call) {
    call.result->setBool(call.nargs == 1 && call.arg(0).toBool());
}

// Gives 0 without a player or root, which setPropFlags then treats like any version other than 5.
int rootVersion(Player* player) {
    Root* root = player ? player->getRoot() : nullptr;
    return root ? root->getMovieVersion() : 0;
}

// Takes the object, the names, the flags to set and the flags to clear. Only the low three bits of
// each mask count, so 15 acts as 7.
void setPropFlags(const FunctionCall& call) {
    ASObject* object = call.arg(0).toObject();
    if (!object) {
        logError("error: assetpropflags for NULL object\n");
        return;
    }
    ASObject* names = call.arg(1).toObject();
    const uint8_t set = uint8_t(toInt32(call.arg(2).toNumber()) & kFlagBits);
    uint8_t clear = 0;
    // Without a fourth argument, a version 5 movie clears all three flags and other versions clear
    // none.
    if (call.nargs > 3)
        clear = uint8_t(toInt32(call.arg(3).toNumber()) & kFlagBits);
    else if (rootVersion(callerPlayer(call)) == kOldSwfVersion)
        clear = kFlagBits;
    // When both masks are zero the call still has an effect: it hides the members from
    // enumeration.
    const uint8_t bits = set == 0 && clear == 0 ? uint8_t(ASValue::DONT_ENUM) : set;
    // A second argument that yields no object, such as null, selects all the members.
    if (!names) {
        object->changeAllMemberFlags(bits, clear);
        return;
    }
    array<ASValue> keys;
    names->enumerate(&keys);
    // The names are the list's values, not its keys: for ["a", "b"] the keys are the indexes, and
    // each is looked up to get its text. Values that are not strings are skipped.
    for (const ASValue& key : keys) {
        ASValue name;
        if (names->getMemberByName(String(key.toString()), &name) && name.isString())
            object->changeMemberFlags(String(name.toString()), bits, clear);
    }
}

void getActiveController(const FunctionCall& call) {
    Player* player = callerPlayer(call);
    Root* root = player ? player->getRoot() : nullptr;
    call.result->setNumber(root ? root->getActiveController() : 0);
}

// Selection: the object of one method, setFocus.
class as_selection : public ASObject {
public:
    static constexpr int kClassId = 28;
    explicit as_selection(Player* player) : ASObject(player) {}
    // setFocus checks its receiver against this id, so the function does nothing when called on
    // another kind of object.
    bool is(int classId) const override { return classId == kClassId || ASObject::is(classId); }
};

constexpr uint8_t kSetFocusEvent = 20;

// Answers true once the event has been sent to a character, whatever that character does with it.
void setFocus(const FunctionCall& call) {
    call.result->setBool(false);
    if (!call.thisPtr || !call.thisPtr->is(as_selection::kClassId) || call.nargs < 1 || !call.env) return;
    ASObject* target = call.env->findTarget(call.arg(0));
    if (!target || !target->is(CLASS_CHARACTER)) return;
    EventId focus;
    focus.id = kSetFocusEvent;
    target->onEvent(focus);
    call.result->setBool(true);
}

void addProperty(const FunctionCall& call) {
    call.result->setBool(false);
    if (!call.thisPtr || call.nargs != 3) return;
    ASValue property;
    property.setProperty(new ASProperty(call.arg(1), call.arg(2)), nullptr);
    property.setFlags(ASValue::DONT_ENUM);
    const String name(call.arg(0).toString());
    // An earlier member of that name is removed first, so that the property goes in as a new
    // member instead of being assigned to the old one.
    call.thisPtr->deleteMember(name);
    call.thisPtr->setMember(name, property);
    call.result->setBool(true);
}

// The exported name is looked up from the environment's target, so it must be findable from there
// at the time of the call. A missing export is logged; a second argument that is not a function
// fails silently.
void registerClass(const FunctionCall& call) {
    call.result->setBool(false);
    Character* target = call.env ? call.env->getTarget() : nullptr;
    if (call.nargs != 2 || !target) return;
    const char* name = call.arg(0).toString();
    CharacterDef* definition = target->findExportedResource(String(name));
    if (!definition) {
        logError("can't find exported resource '%s'\n", name);
        return;
    }
    if (!call.arg(1).isFunction()) return;
    definition->setRegisteredClass(call.arg(1));
    call.result->setBool(true);
}

void hasOwnProperty(const FunctionCall& call) {
    call.result->setBool(call.thisPtr && call.nargs == 1 &&
                         call.thisPtr->hasOwnMember(String(call.arg(0).toString())));
}

// Without a radix the full number is formatted. With one, the value is first converted to a 32-bit
// integer, so 10.5 in radix 2 gives "1010". A radix outside 2 to 36 gives an empty text.
void numberToString(const FunctionCall& call) {
    const double x = call.thisValue ? call.thisValue->toNumber() : 0;
    String text;
    if (call.nargs < 1) {
        formatNumber(x, &text);
        call.result->setString(text);
        return;
    }
    const int32_t radix = toInt32(call.arg(0).toNumber());
    if (radix < kMinRadix || radix > kMaxRadix) {
        call.result->setString("");
        return;
    }
    // The magnitude's digits: a negative number gets its sign in front.
    int64_t n = toInt32(x);
    const bool negative = n < 0;
    // The 64-bit type matters here: negating -2147483648 would overflow 32 bits.
    if (negative) n = -n;
    // Room for 64 binary digits, a sign and the terminator. Digits come out lowest first, so the
    // text is built backwards from the end.
    char digits[sizeof(int64_t) * 8 + 2];
    int at = int(sizeof digits) - 1;
    digits[at] = '\0';
    // The body runs at least once so that 0 yields a digit. For -255 in radix 16 it writes F
    // twice, and the sign then makes "-FF".
    do {
        digits[--at] = kDigits[n % radix];
        n /= radix;
    } while (n > 0);
    if (negative) digits[--at] = '-';
    call.result->setString(digits + at);
}

void booleanToString(const FunctionCall& call) {
    call.result->setString(call.thisValue && call.thisValue->toBool() ? "true" : "false");
}

// valueOf of numbers and booleans leaves the result undefined.
void valueOf(const FunctionCall&) {}

} // namespace

void installGlobalFunctions(ASObject* global) {
    setNative(global, "Object", &objectFunction);
    setNative(global, "Number", &numberFunction);
    setNative(global, "Boolean", &booleanFunction);
    setNative(global, "ASSetPropFlags", &setPropFlags);
    setNative(global, "getActiveController", &getActiveController);
    setNative(global, "Date", &dateConstructor);
    setNative(global, "Color", &colorConstructor);
    ASObject* selection = new as_selection(global->getPlayer());
    setNative(selection, "setFocus", &setFocus);
    global->builtinMember(String("Selection"), ASValue(selection));
}

void buildObjectMethodTables() {
    setNative(BUILTIN_OBJECT, "addProperty", &addProperty);
    setNative(BUILTIN_OBJECT, "registerClass", &registerClass);
    setNative(BUILTIN_OBJECT, "hasOwnProperty", &hasOwnProperty);
    setNative(BUILTIN_NUMBER, "toString", &numberToString);
    setNative(BUILTIN_NUMBER, "valueOf", &valueOf);
    setNative(BUILTIN_BOOLEAN, "toString", &booleanToString);
    setNative(BUILTIN_BOOLEAN, "valueOf", &valueOf);
}

} // namespace plume
