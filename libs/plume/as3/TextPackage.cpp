// The package flash.text: StyleSheet and TextField over the player's text field.
#include "plume/FunctionCall.h"
#include "plume/as2/TextFieldMethods.h"
#include "plume/as3/AS3Engine.h"
#include "plume/as3/ASPackage.h"
#include "plume/as3/BuiltinPackages.h"
#include "plume/script/ClassIds.h"
#include "plume/text/ASStyleSheet.h"
#include "plume/text/EditTextCharacter.h"

namespace plume {

namespace {

ASObject* createStyleSheet(Player* player) {
    return new ASStyleSheet(player);
}

void constructStyleSheet(const FunctionCall& call) {
    // The methods are installed on each object as it is constructed, not on the class. The test
    // keeps them off a `this` that is no style sheet.
    if (call.thisPtr && call.thisPtr->is(CLASS_STYLE_SHEET)) installStyleSheetMethods(call.thisPtr);
}

ASObject* createTextField(Player* player) {
    return createUnplacedTextField(player);
}

} // namespace

void registerTextPackage(AS3Engine* engine) {
    ASPackage* text = engine->findPackage(String("flash.text"), true);
    registerNativeClass(text, "StyleSheet", &createStyleSheet, &constructStyleSheet, nullptr);
    // The creator makes the whole field, so the constructor has nothing to add and ignores its
    // arguments. DisplayObject is looked up at this moment; if that gives null, TextField is made
    // without a super class.
    registerNativeClass(text, "TextField", &createTextField, &constructNothing,
                        engine->findClass(String("flash.display"), String("DisplayObject"), false));
}

} // namespace plume
