/*
 * Fills a Player's global object with its built-in functions, classes and values. The small native
 * functions above the installer read their arguments from a FunctionCall and leave their answer in
 * its result, while the larger objects come from their own create and install functions.
 * installGlobalMembers ties them together and keeps no state of its own.
 */
#include "plume/player/PlayerGlobals.h"

#include "plume/FunctionCall.h"
#include "plume/as2/ASKey.h"
#include "plume/as2/BuiltinClasses.h"
#include "plume/as2/GlobalFunctions.h"
#include "plume/as2/MathObject.h"
#include "plume/as2/TextFieldMethods.h"
#include "plume/base/Log.h"
#include "plume/base/String.h"
#include "plume/player/Player.h"
#include "plume/script/ASArray.h"
#include "plume/script/ASFunction.h"
#include "plume/script/ASObject.h"
#include "plume/script/BuiltinMethods.h"
#include "plume/script/ListenerList.h"
#include "plume/script/NumberText.h"
#include "plume/script/StringMethods.h"

#include <cmath>

namespace plume {

namespace {

// The buffer gives the conversion a place for its text and has to live until the text is logged.
void nativeTrace(const FunctionCall& call) {
    String buffer;
    logMsg("%s\n", call.arg(0).toString(buffer).c_str());
}

void nativeNetStream(const FunctionCall&) {
    logMsg("video requires FFMPEG library\n");
}

void nativeGetVersion(const FunctionCall& call) {
    call.result->setString("IPHONE");
}

// Only string values carry text to read.
const char* numberText(const ASValue& value) {
    return value.isString() ? value.toString() : "";
}

// Anything but exactly one argument gives NaN. A failed conversion sets NaN again, so nothing it
// may have written to the value shows.
void nativeParseFloat(const FunctionCall& call) {
    double value = std::nan("");
    if (call.nargs == 1 && !stringToNumber(numberText(call.arg(0)), &value)) value = std::nan("");
    call.result->setNumber(value);
}

// NaN is stored first, so a missing argument or unreadable text leaves it in place. A second
// argument is logged, and the first is then read without it.
void nativeParseInt(const FunctionCall& call) {
    call.result->setNumber(std::nan(""));
    if (call.nargs < 1) return;
    if (call.nargs == 2) logError("parseInt: radix is not yet supported\n");
    int32_t value = 0;
    if (stringToInt(numberText(call.arg(0)), &value)) call.result->setNumber(value);
}

// Also true when called with no argument or with more than one.
void nativeIsNaN(const FunctionCall& call) {
    call.result->setBool(call.nargs != 1 || std::isnan(call.arg(0).toNumber()));
}

} // namespace

void installGlobalMembers(Player* player, ASObject* global) {
    setNative(global, "trace", &nativeTrace);
    installGlobalFunctions(global);
    global->builtinMember(String("Array"), ASValue(static_cast<ASObject*>(createArrayConstructor(player))));
    setNative(global, "NetStream", &nativeNetStream);
    global->builtinMember(String("math"), ASValue(createMathObject(player)));
    global->builtinMember(String("Key"), ASValue(createKeyObject(player)));
    global->builtinMember(String("AsBroadcaster"), ASValue(createAsBroadcaster(player)));
    setNative(global, "getVersion", &nativeGetVersion);
    setNative(global, "parseFloat", &nativeParseFloat);
    setNative(global, "parseInt", &nativeParseInt);
    setNative(global, "isNaN", &nativeIsNaN);
    installStringFunction(global);
    installTextGlobals(player, global);
    installBuiltinClasses(player, global);
    // The text comes out of the player's string table; getVersion answers a different one.
    ASValue version;
    version.setString(*player->getStrings().get(String("plume")));
    global->builtinMember(String("$version"), version);
}

} // namespace plume
