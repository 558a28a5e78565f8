// Script access to text: TextField and its StyleSheet, TextFormat, the text-field methods of table 8
// and a clip's createTextField.
#include "plume/as2/TextFieldMethods.h"

#include "plume/FunctionCall.h"
#include "plume/as2/ClipMethods.h"
#include "plume/as2/ClipTarget.h"
#include "plume/base/File.h"
#include "plume/base/Log.h"
#include "plume/base/MemBuffer.h"
#include "plume/base/String.h"
#include "plume/display/DisplayList.h"
#include "plume/display/SpriteInstance.h"
#include "plume/player/Natives.h"
#include "plume/player/Player.h"
#include "plume/script/ASCppFunction.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ASTimer.h"
#include "plume/script/ClassIds.h"
#include "plume/script/NumberConversion.h"
#include "plume/text/ASStyleSheet.h"
#include "plume/text/EditTextCharacter.h"
#include "plume/text/EditTextCharacterDef.h"

namespace plume {

namespace {

constexpr int kCreateTextFieldArgs = 6;
// The standard member that createTextField sets from its first argument.
constexpr int kNameMember = 13;

// A text format's members, in the constructor's order.
constexpr const char* kFormatMembers[] = {"font",        "size",   "color",  "bold",  "italic",
                                          "underline",   "url",    "target", "align", "leftMargin",
                                          "rightMargin", "indent", "leading"};
// Taken from the array, so the bound in newTextFormat follows when a name is added. The order of
// the names is the order of the arguments: the third is the color.
constexpr int kFormatMemberCount = int(sizeof kFormatMembers / sizeof kFormatMembers[0]);

// Text format properties are ordinary members. Class id 40.
class ASTextFormat : public ASObject {
public:
    explicit ASTextFormat(Player* player) : ASObject(player) {}
    // setTextFormat recognizes a format by this id; the ids of ASObject still match as well.
    bool is(int classId) const override { return classId == CLASS_TEXT_FORMAT || ASObject::is(classId); }
};

Player* playerOf(const FunctionCall& call) {
    return call.env ? call.env->getPlayer() : nullptr;
}

// Null when `this` is missing or no text field. The methods below then return without doing
// anything, so calling them on another object is harmless to the cast.
EditTextCharacter* thisField(const FunctionCall& call) {
    return call.thisPtr && call.thisPtr->is(CLASS_EDIT_TEXT) ? static_cast<EditTextCharacter*>(call.thisPtr)
                                                             : nullptr;
}

ASStyleSheet* thisSheet(const FunctionCall& call) {
    return call.thisPtr && call.thisPtr->is(CLASS_STYLE_SHEET) ? static_cast<ASStyleSheet*>(call.thisPtr)
                                                               : nullptr;
}

// A string argument's text; anything else is empty.
String stringArg(const FunctionCall& call, int i) {
    return call.arg(i).isString() ? String(call.arg(i).toString()) : String();
}

// Stores the native as an ordinary member of this one object, not in a table shared by a class.
void setNativeMember(ASObject* object, const char* name, NativeFunction native) {
    ASValue value;
    value.setCppFunction(native);
    object->setMember(String(name), value);
}

// Matches arguments to names by position: two arguments set font and size only, and those past the
// thirteenth are ignored. The caller must hand the new object to a result, as both callers do.
ASTextFormat* newTextFormat(const FunctionCall& call) {
    ASTextFormat* format = new ASTextFormat(playerOf(call));
    for (int i = 0; i < call.nargs && i < kFormatMemberCount; ++i)
        format->setMember(String(kFormatMembers[i]), call.arg(i));
    return format;
}

void textFormatConstructor(const FunctionCall& call) {
    call.result->setObject(newTextFormat(call));
}

void parseCSS(const FunctionCall& call) {
    call.result->setBool(true);
    ASStyleSheet* sheet = thisSheet(call);
    // Parses only for a style sheet as `this` and exactly one argument. An argument that is no
    // string arrives as empty text.
    if (sheet && call.nargs == 1) CSSReader::parse(sheet, stringArg(call, 0).c_str());
}

void loadCSS(const FunctionCall& call) {
    // Stays false until the text has been read and handed to the parser. The file is read within
    // the call, so the answer is known on return.
    call.result->setBool(false);
    ASStyleSheet* sheet = thisSheet(call);
    if (!sheet || call.nargs != 1) return;
    File file(stringArg(call, 0).c_str(), "rb");
    if (!file.isOpen()) return;
    MemBuffer bytes;
    file.read(&bytes, -1);
    // The String gives the parser text with a terminating zero, which raw file bytes need not
    // have.
    const String text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    CSSReader::parse(sheet, text.c_str());
    call.result->setBool(true);
}

// The StyleSheet member of the Player's TextField global.
ASValue installedStyleSheetConstructor(Player* player) {
    ASValue textField, constructor;
    // Looked up by name each time a sheet is made, so it depends on the members that
    // installTextGlobals sets. If a step fails, the value is returned as it was made.
    ASObject* global = player ? player->getGlobal() : nullptr;
    if (global && global->getMemberByName(String("TextField"), &textField) && textField.toObject())
        textField.toObject()->getMemberByName(String("StyleSheet"), &constructor);
    return constructor;
}

void styleSheetConstructor(const FunctionCall& call) {
    ASStyleSheet* sheet = new ASStyleSheet(playerOf(call));
    sheet->setConstructor(installedStyleSheetConstructor(playerOf(call)));
    // Each sheet gets its own load and parseCSS members.
    installStyleSheetMethods(sheet);
    call.result->setObject(sheet);
}

// A field made with `new` has no parent and no size; createTextField is the way to get one placed
// in a clip.
void textFieldConstructor(const FunctionCall& call) {
    if (Player* player = playerOf(call)) call.result->setObject(createUnplacedTextField(player));
}

void setTextFormat(const FunctionCall& call) {
    EditTextCharacter* field = thisField(call);
    if (!field || call.nargs != 1) return;
    ASObject* format = call.arg(0).toObject();
    // An argument that is no text format is passed on as null, not refused.
    field->setTextFormat(format && format->is(CLASS_TEXT_FORMAT) ? format : nullptr);
}

void getTextFormat(const FunctionCall& call) {
    EditTextCharacter* field = thisField(call);
    if (!field) return;
    // Starts from the same construction as the TextFormat constructor, then writes the field's
    // values over it. The result holds the object from here on, while `format` goes on filling it.
    ASTextFormat* format = newTextFormat(call);
    call.result->setObject(format);
    auto number = [format](const char* name, double value) {
        format->setMember(String(name), ASValue(value));
    };
    number("leftMargin", field->leftMargin);
    number("indent", field->indent);
    number("rightMargin", field->rightMargin);
    number("leading", field->leading);
    number("letterSpacing", field->letterSpacing);
    const Color& c = field->color;
    // Packed as alpha, red, green, blue and read as a signed number: opaque red is 0xFFFF0000,
    // which gives -65536.
    number("color", double(int32_t(uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b)));
    number("size", field->textHeight);
    PermanentStringCache& strings = format->getPlayer()->getStrings();
    auto text = [&](const char* name, const String& value) {
        ASValue interned;
        // The text passed in may be a temporary, so the value is set from the entry in the
        // Player's string cache.
        interned.setString(*strings.get(value));
        format->setMember(String(name), interned);
    };
    // Members for which the field has no answer are not written: no align without a name for it,
    // and no font, bold or italic without a font.
    if (const char* align = alignmentName(field->alignment)) text("align", String(align));
    if (field->font) {
        text("font", field->font->getName());
        format->setMember(String("bold"), ASValue(field->font->isBold()));
        format->setMember(String("italic"), ASValue(field->font->isItalic()));
    }
    text("imageWrapping", String(field->imageWrapWidthOnly ? "widthOnly" : "normal"));
}

void appendText(const FunctionCall& call) {
    EditTextCharacter* field = thisField(call);
    if (!field) return;
    String text = field->getText();
    text += stringArg(call, 0);
    // The whole text is set again with the addition at its end, and the field keeps its HTML mode.
    field->setTextValue(text, field->isHtml());
}

} // namespace

void installStyleSheetMethods(ASObject* sheet) {
    setNativeMember(sheet, "load", &loadCSS);
    setNativeMember(sheet, "parseCSS", &parseCSS);
}

EditTextCharacter* createUnplacedTextField(Player* player) {
    // A definition of size zero. The smart pointer holds it while the character is created from
    // it.
    smart_ptr<EditTextCharacterDef> def(new EditTextCharacterDef(player, 0, 0));
    return player->createEditTextCharacter(def.get(), nullptr, 0);
}

void createTextField(const FunctionCall& call) {
    // Null first, so a wrong argument count or a missing clip answers null.
    call.result->setObject(nullptr);
    SpriteInstance* clip = targetClip(call);
    if (call.nargs != kCreateTextFieldArgs) {
        logError("createTextField: the number of arguments must be 6\n");
        return;
    }
    Player* player = clip ? clip->getPlayer() : nullptr;
    if (!player) return;
    // The arguments are name, depth, x, y, width and height. The offset moves script depths to
    // their place in the display list, and the getDepth method takes it off again.
    const int depth = toInt32(call.arg(1).toNumber()) + kScriptDepthOffset;
    const int x = toInt32(call.arg(2).toNumber()), y = toInt32(call.arg(3).toNumber());
    const int width = toInt32(call.arg(4).toNumber()), height = toInt32(call.arg(5).toNumber());
    smart_ptr<EditTextCharacterDef> def(new EditTextCharacterDef(player, float(width), float(height)));
    // Holds the field until the display list and the result have it.
    smart_ptr<EditTextCharacter> field(player->createEditTextCharacter(def.get(), clip, 0));
    String name;
    // Named before it is placed, so it enters the display list with its name already set.
    field->setStandardMember(kNameMember, ASValue(call.arg(0).toString(name)));
    addToDisplayList(clip->getDisplayList(), field.get(), depth, true, nullptr, nullptr, nullptr, 0, 0);
    Matrix place;
    // The position becomes the translation of the field's matrix; the size went into the
    // definition above.
    place.tx = float(x);
    place.ty = float(y);
    field->setMatrix(place);
    call.result->setObject(field.get());
}

namespace {

struct Method {
    const char* name;
    NativeFunction native;
};

const Method kTextFieldMethods[] = {
    {"setTextFormat", setTextFormat},
    {"getTextFormat", getTextFormat},
    {"appendText", appendText},
};

} // namespace

// Puts the methods into the built-in table for text fields, as buildMovieClipMethods does for
// clips. They find their field through thisField.
void buildTextFieldMethods() {
    for (const Method& method : kTextFieldMethods) {
        ASValue value;
        value.setCppFunction(method.native);
        setBuiltinMember(BUILTIN_TEXT_FIELD, method.name, value);
    }
}

void installTextGlobals(Player* player, ASObject* global) {
    ASCppFunction* textField = new ASCppFunction(player, &textFieldConstructor);
    ASCppFunction* sheet = new ASCppFunction(player, &styleSheetConstructor);
    // StyleSheet hangs on the TextField constructor, so scripts write `new
    // TextField.StyleSheet()`. installedStyleSheetConstructor follows the same two names, and they
    // must be changed together.
    textField->builtinMember(String("StyleSheet"), ASValue(static_cast<ASObject*>(sheet)));
    global->builtinMember(String("TextField"), ASValue(static_cast<ASObject*>(textField)));
    ASValue format;
    format.setCppFunction(&textFormatConstructor);
    global->builtinMember(String("TextFormat"), format);
    ASValue movieClip;
    movieClip.setCppFunction(&movieClipConstructor);
    global->builtinMember(String("MovieClip"), movieClip);
    installTimerGlobals(global);
}

} // namespace plume
