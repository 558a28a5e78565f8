// The classes of flash.geom, flash.xml, flash.net, flash.text and flash.utils, driven from byte code.
#include "AS3Fixture.h"

#include "plume/as2/ASPoint.h"
#include "plume/as3/ASClass.h"
#include "plume/as3/ASDictionary.h"
#include "plume/as3/ASPackage.h"
#include "plume/as3/ASRectangle.h"
#include "plume/as3/BuiltinPackages.h"
#include "plume/base/Clock.h"
#include "plume/movie/MovieDefImpl.h"
#include "plume/player/Root.h"
#include "plume/script/ASEvent.h"
#include "plume/script/ASTimer.h"
#include "plume/script/ClassIds.h"
#include "plume/text/ASStyleSheet.h"
#include "plume/text/EditTextCharacter.h"
#include "swf/SwfWriter.h"

#include <cstdio>

namespace {

using plumetest::AS3Test;

// Byte code leaving a new object of the class on the stack, its arguments pushed as bytes.
using plumetest::construct;

// An empty list constructs with no arguments, which is how the cases reach the default sizes.
std::string rectangle(const std::vector<int>& arguments) {
    return construct("flash.geom::Rectangle", arguments);
}

// A script's result: a number, or a boolean given as 1 or 0.
struct ScriptCase {
    // Only has to be unique within its own table, since each table is instantiated under its own
    // prefix.
    const char* name;
    std::string body;
    // For a boolean case any value other than 0 stands for true.
    double expected;
    // Defaults to false so that the number cases can leave it out. When set, the result must
    // really be a BOOLEAN and not just a number with the same meaning.
    bool boolean = false;
};

// Shared by the Geometry and Rectangle tables, which differ only in whether their cases set the
// boolean flag.
class AS3ScriptCase : public AS3Test, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(AS3ScriptCase, GivesItsResult) {
    const plume::ASValue value = result(GetParam().body);
    if (GetParam().boolean) {
        // Messages print the body, since the case name is already part of the test's name.
        ASSERT_EQ(plume::ASValue::BOOLEAN, value.getType()) << GetParam().body;
        EXPECT_EQ(GetParam().expected != 0, value.toBool()) << GetParam().body;
    } else {
        EXPECT_EQ(GetParam().expected, value.toNumber()) << GetParam().body;
    }
}

// Setting x or top moves one edge and leaves the opposite one: with x 0 to 10 on a width of 100,
// right stays 100 and width becomes 90. Setting width or height keeps the origin, so x 5 with
// width 20 puts right at 25. Arguments left out count as 0. The bodies use dup and setlocal_1
// because setproperty consumes the object, and the later read needs it again. The point (3, 4) has
// length 5, and the fifth ColorTransform argument is redOffset.
const ScriptCase kAS3LibraryNumberCases[] = {
    {"x_resizes",
     rectangle({0, 0, 100, 50}) + "dup\nsetlocal_1\npushbyte 10\nsetproperty x\ngetlocal_1\n"
                                  "getproperty width\nreturnvalue",
     90},
    {"x_keeps_right",
     rectangle({0, 0, 100, 50}) + "dup\nsetlocal_1\npushbyte 10\nsetproperty x\ngetlocal_1\n"
                                  "getproperty right\nreturnvalue",
     100},
    {"y_resizes",
     rectangle({0, 0, 100, 50}) + "dup\nsetlocal_1\npushbyte 20\nsetproperty top\ngetlocal_1\n"
                                  "getproperty height\nreturnvalue",
     30},
    {"width_moves_right",
     rectangle({5, 0, 10, 10}) + "dup\nsetlocal_1\npushbyte 20\nsetproperty width\n"
                                 "getlocal_1\ngetproperty right\nreturnvalue",
     25},
    {"height_moves_bottom",
     rectangle({0, 5, 10, 10}) + "dup\nsetlocal_1\npushbyte 20\nsetproperty height\n"
                                 "getlocal_1\ngetproperty bottom\nreturnvalue",
     25},
    {"two_arguments_x", rectangle({1, 2}) + "getproperty x\nreturnvalue", 1},
    {"two_arguments_y", rectangle({1, 2}) + "getproperty y\nreturnvalue", 2},
    {"two_arguments_width", rectangle({1, 2}) + "getproperty width\nreturnvalue", 0},
    {"no_arguments_height", rectangle({}) + "getproperty height\nreturnvalue", 0},
    {"point_x", construct("flash.geom::Point", {3, 4}) + "getproperty x\nreturnvalue", 3},
    {"point_length", construct("flash.geom::Point", {3, 4}) + "getproperty length\nreturnvalue", 5},
    {"colour_transform_offset",
     construct("flash.geom::ColorTransform", {1, 1, 1, 1, 9}) + "getproperty redOffset\nreturnvalue", 9},
};

INSTANTIATE_TEST_SUITE_P(Geometry, AS3ScriptCase, ::testing::ValuesIn(kAS3LibraryNumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The edges belong to the rectangle: (100, 50) is inside a 100 by 50 one at the origin, and 101 is
// past it. Two rectangles sharing only the corner (10, 10) intersect, while a gap of one unit on
// either axis keeps them apart. A width of -5 puts right at -5, left of x, so even (0, 0) is
// outside. A wrong argument count for contains, or a Point given to intersects, answers false and
// does not throw.
const ScriptCase kTruthCases[] = {
    {"corner_point_inside",
     rectangle({0, 0, 100, 50}) + "pushbyte 100\npushbyte 50\ncallproperty contains 2\n"
                                  "returnvalue",
     1, true},
    {"left_top_inside",
     rectangle({0, 0, 100, 50}) + "pushbyte 0\npushbyte 0\ncallproperty contains 2\n"
                                  "returnvalue",
     1, true},
    {"past_right_outside",
     rectangle({0, 0, 100, 50}) + "pushbyte 101\npushbyte 50\ncallproperty contains 2\n"
                                  "returnvalue",
     0, true},
    {"three_arguments",
     rectangle({0, 0, 100, 50}) + "pushbyte 1\npushbyte 1\npushbyte 1\n"
                                  "callproperty contains 3\nreturnvalue",
     0, true},
    {"negative_width",
     rectangle({0, 0, 100, 50}) + "dup\nsetlocal_1\npushbyte -5\nsetproperty width\n"
                                  "getlocal_1\npushbyte 0\npushbyte 0\ncallproperty contains 2\n"
                                  "returnvalue",
     0, true},
    {"corner_touch",
     rectangle({0, 0, 10, 10}) + rectangle({10, 10, 5, 5}) +
         "callproperty intersects 1\n"
         "returnvalue",
     1, true},
    {"apart", rectangle({0, 0, 10, 10}) + rectangle({11, 0, 5, 5}) + "callproperty intersects 1\nreturnvalue",
     0, true},
    {"below", rectangle({0, 0, 10, 10}) + rectangle({0, 11, 5, 5}) + "callproperty intersects 1\nreturnvalue",
     0, true},
    {"point_is_no_rectangle",
     rectangle({0, 0, 10, 10}) + construct("flash.geom::Point", {1, 1}) +
         "callproperty intersects 1\nreturnvalue",
     0, true},
};

INSTANTIATE_TEST_SUITE_P(Rectangle, AS3ScriptCase, ::testing::ValuesIn(kTruthCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AS3Test, ConstructingATransformGivesNull) {
    // The class can be named and constructed from a script, but the construction leaves null on
    // the stack and not an object.
    EXPECT_TRUE(result(construct("flash.geom::Transform", {}) + "returnvalue").isNull());
}

TEST_F(AS3Test, TheXmlPackageHoldsNothing) {
    plume::ASPackage* xml = engine()->findPackage(plume::String("flash.xml"), false);
    // The package itself must be found, so that the failed lookups below speak of its contents and
    // not of a missing package.
    ASSERT_TRUE(xml);
    plume::ASValue found;
    EXPECT_FALSE(xml->getMemberByName(plume::String("XML"), &found));
    EXPECT_FALSE(xml->getMemberByName(plume::String("XMLDocument"), &found));
}

TEST_F(AS3Test, LocalToGlobalMapsAPointThroughTheClipsPlace) {
    // The sprite and the point come from two separate scripts. The fixture keeps each block it has
    // read until the test ends, so a later run does not drop an earlier one.
    plume::ASValue sprite =
        result(construct("flash.display::Sprite", {}) +
               "dup\nsetlocal_1\npushbyte 10\n"
               "setproperty x\ngetlocal_1\npushbyte 20\nsetproperty y\ngetlocal_1\nreturnvalue");
    plume::ASValue point = result(construct("flash.geom::Point", {1, 2}) + "returnvalue");
    ASSERT_TRUE(sprite.toObject() && point.toObject());
    plume::ASValue localToGlobal;
    // The method is taken straight from the DisplayObject class and called from C++, so this
    // checks its arithmetic without the name lookup that a script's call goes through.
    ASSERT_TRUE(engine()
                    ->findClass(plume::String("flash.display"), plume::String("DisplayObject"), false)
                    ->findBuiltinMethod(plume::String("localToGlobal"), &localToGlobal));
    // The argument goes on the environment's stack first. The call is then given a count of 1 and
    // the index of that top value, stackSize() - 1.
    env.push(point);
    plume::ASValue mapped;
    plume::call_method(&mapped, localToGlobal, &env, sprite, 1, env.stackSize() - 1, "localToGlobal");
    // Takes the argument off again, leaving the stack as it was before the push.
    env.dropTo(env.stackSize() - 1);
    ASSERT_TRUE(mapped.toObject());
    plume::ASValue x, y;
    ASSERT_TRUE(mapped.toObject()->getMember(plume::ASValue("x"), &x));
    ASSERT_TRUE(mapped.toObject()->getMember(plume::ASValue("y"), &y));
    // The clip stands at (10, 20), so its local point (1, 2) is 10 + 1 = 11 across and 20 + 2 = 22
    // down.
    EXPECT_EQ(11, x.toNumber());
    EXPECT_EQ(22, y.toNumber());
}

// A script's call on a Sprite reaches DisplayObject's methods, not the ActionScript 2 clip methods of
// the same names: they answer new Point and Rectangle objects.
TEST_F(AS3Test, AScriptCallOnASpriteReachesTheDisplayObjectMethods) {
    // Ends with the sprite on the stack, so that each body below can append its arguments and a
    // callproperty with the sprite as receiver.
    const std::string placed = construct("flash.display::Sprite", {}) +
                               "setlocal_1\ngetlocal_1\npushbyte 10\nsetproperty x\n"
                               "getlocal_1\npushbyte 20\nsetproperty y\ngetlocal_1\n";
    const auto coordinates = [](const plume::ASValue& point) {
        plume::ASValue x, y;
        // A fatal assertion cannot be used in a lambda that returns a value, so the failure is
        // recorded here and the null test below keeps the reads from going through a null pointer.
        // A result that is no object then gives two values that were never set.
        EXPECT_TRUE(point.toObject() && point.toObject()->is(plume::ASPoint::kClassId));
        if (point.toObject()) {
            point.toObject()->getMember(plume::ASValue("x"), &x);
            point.toObject()->getMember(plume::ASValue("y"), &y);
        }
        return std::make_pair(x.toNumber(), y.toNumber());
    };
    EXPECT_EQ(std::make_pair(11.0, 22.0), coordinates(result(placed + construct("flash.geom::Point", {1, 2}) +
                                                             "callproperty localToGlobal 1\nreturnvalue")));
    // The opposite direction takes the clip's place away: 1 - 10 = -9 and 2 - 20 = -18.
    EXPECT_EQ(std::make_pair(-9.0, -18.0),
              coordinates(result(placed + construct("flash.geom::Point", {1, 2}) +
                                 "callproperty globalToLocal 1\nreturnvalue")));
    // getBounds is called without a target, and the new sprite has nothing drawn in it, so its
    // rectangle has width 0.
    const plume::ASValue bounds = result(placed + "callproperty getBounds 0\nreturnvalue");
    ASSERT_TRUE(bounds.toObject() && bounds.toObject()->is(plume::ASRectangle::kClassId));
    plume::ASValue width;
    bounds.toObject()->getMember(plume::ASValue("width"), &width);
    EXPECT_EQ(0, width.toNumber());
}

TEST_F(AS3Test, ADictionaryKeepsTwoObjectsApart) {
    const std::string newObject = "newobject 0\n";
    // The name {x}::[] takes its key from the stack, so the two objects in locals 2 and 3 are the
    // keys themselves. The first entry is weighted by 10: 1 * 10 + 2 = 12. If both objects shared
    // one entry, the second write would win and the sum would be 2 * 10 + 2 = 22.
    const plume::ASValue count = result(
        construct("flash.utils::Dictionary", {}) + "setlocal_1\n" + newObject + "setlocal_2\n" + newObject +
        "setlocal_3\ngetlocal_1\ngetlocal_2\npushbyte 1\nsetproperty {x}::[]\n"
        "getlocal_1\ngetlocal_3\npushbyte 2\nsetproperty {x}::[]\n"
        "getlocal_1\ngetlocal_2\ngetproperty {x}::[]\npushbyte 10\nmultiply\n"
        "getlocal_1\ngetlocal_3\ngetproperty {x}::[]\nadd\nreturnvalue");
    EXPECT_EQ(12, count.toNumber());
}

TEST_F(AS3Test, ADictionaryEntryIsNotFoundThroughAnEqualObject) {
    // Two empty objects look the same but are different keys. The entry is stored under the first
    // and read with a second one made just before the read, which gives undefined.
    const plume::ASValue value = result(construct("flash.utils::Dictionary", {}) +
                                        "setlocal_1\nnewobject 0\nsetlocal_2\n"
                                        "getlocal_1\ngetlocal_2\npushbyte 5\nsetproperty {x}::[]\n"
                                        "getlocal_1\nnewobject 0\ngetproperty {x}::[]\nreturnvalue");
    EXPECT_TRUE(value.isUndefined());
}

TEST_F(AS3Test, ADictionaryTakesTheNumberOneAndTheStringOneAsOneKey) {
    // The entry is written with the number 1 and read with the string "1". Both lead to the same
    // key name, so the 7 is found.
    const plume::ASValue value =
        result(construct("flash.utils::Dictionary", {}) +
               "dup\nsetlocal_1\npushbyte 1\npushbyte 7\n"
               "setproperty {x}::[]\ngetlocal_1\npushstring \"1\"\ngetproperty {x}::[]\nreturnvalue");
    EXPECT_EQ(7, value.toNumber());
}

TEST_F(AS3Test, ADictionaryEntryOfAnObjectKeyCanBeDeleted) {
    // The pop drops the value that deleteproperty leaves. The same object is then used as key
    // again, so undefined means the entry is gone and not that another key was asked for.
    const plume::ASValue value = result(construct("flash.utils::Dictionary", {}) +
                                        "setlocal_1\nnewobject 0\nsetlocal_2\n"
                                        "getlocal_1\ngetlocal_2\npushbyte 5\nsetproperty {x}::[]\n"
                                        "getlocal_1\ngetlocal_2\ndeleteproperty {x}::[]\npop\n"
                                        "getlocal_1\ngetlocal_2\ngetproperty {x}::[]\nreturnvalue");
    EXPECT_TRUE(value.isUndefined());
}

// The whole address names an object key: a cut one lets two objects share an entry.
TEST_F(AS3Test, AnObjectKeyNamesItsWholeAddress) {
    const plume::smart_ptr<plume::ASObject> object(new plume::ASObject(player.get()));
    char expected[64];
    // The expected text is made with the same %p format at run time, because its form depends on
    // the platform's C library. The cast is needed since %p takes a void pointer.
    std::snprintf(expected, sizeof expected, "%p", static_cast<void*>(object.get()));
    EXPECT_STREQ(expected, plume::ASDictionary::keyName(plume::ASValue(object.get())).c_str());
    // A number's key is its plain text, without a decimal part, which is why 1 and "1" meet in one
    // entry.
    EXPECT_STREQ("1", plume::ASDictionary::keyName(plume::ASValue(1.0)).c_str());
}

// The reading that fakeNow() hands out, in milliseconds. It is a global because the clock is set
// as a plain function pointer, which cannot carry state of its own.
int64_t gNow = 0;
int64_t fakeNow() {
    return gNow;
}

TEST_F(AS3Test, GetTimerCountsFromItsFirstCall) {
    plume::setMillisecondClock(&fakeNow);
    // Forgets any start time left by an earlier test in the same process, so that the first script
    // call below is the one that sets it.
    plume::restartScriptTimer();
    gNow = 5000;
    const std::string body = "findpropstrict flash.utils::getTimer\ncallproperty flash.utils::getTimer 0\n"
                             "returnvalue";
    // The clock already reads 5000, yet the first call answers 0. At 5250 the second call answers
    // the difference, 250.
    EXPECT_EQ(0, result(body).toNumber());
    gNow = 5250;
    EXPECT_EQ(250, result(body).toNumber());
    // The clock and the timer's start outlive the fixture, so both are put back here. The checks
    // above are non-fatal, which lets these lines run even when one of them fails.
    plume::setMillisecondClock(nullptr);
    plume::restartScriptTimer();
}

// Covers three ways in: a string argument is kept, a number argument leaves the url empty, and
// assigning a number later clears a url that was already set. In the last case "a.swf" does not
// survive the failed assignment.
TEST_F(AS3Test, AURLRequestHoldsOnlyAStringUrl) {
    EXPECT_STREQ("a.swf", result("findpropstrict flash.net::URLRequest\npushstring \"a.swf\"\n"
                                 "constructprop flash.net::URLRequest 1\ngetproperty url\nreturnvalue")
                              .toString());
    EXPECT_STREQ("",
                 result(construct("flash.net::URLRequest", {7}) + "getproperty url\nreturnvalue").toString());
    EXPECT_STREQ(
        "", result("findpropstrict flash.net::URLRequest\npushstring \"a.swf\"\n"
                   "constructprop flash.net::URLRequest 1\ndup\nsetlocal_1\npushbyte 3\nsetproperty url\n"
                   "getlocal_1\ngetproperty url\nreturnvalue")
                .toString());
}

TEST_F(AS3Test, NetClassesMakeTheirObjects) {
    plume::ASValue connection = result(construct("flash.net::NetConnection", {}) + "returnvalue");
    ASSERT_TRUE(connection.toObject());
    EXPECT_TRUE(connection.toObject()->is(33));
    // A new stream answers hasEventListener with a real boolean false, so the call reached a
    // method. A name that was not found would not give that type.
    const plume::ASValue listens =
        result(construct("flash.net::NetStream", {}) + "pushstring \"netStatus\"\n"
                                                       "callproperty hasEventListener 1\nreturnvalue");
    ASSERT_EQ(plume::ASValue::BOOLEAN, listens.getType());
    EXPECT_FALSE(listens.toBool());
}

TEST_F(AS3Test, AStyleSheetParsesAndAReparseReplaces) {
    const plume::ASValue sheet = result(construct("flash.text::StyleSheet", {}) +
                                        "dup\npushstring \".title {color:#FF0000; font-size:12px }\"\n"
                                        "callpropvoid parseCSS 1\nreturnvalue");
    // The class check must pass before the cast below, since static_cast does not check the
    // object's type. The pointers taken from the sheet are used only while this value holds it.
    ASSERT_TRUE(sheet.toObject() && sheet.toObject()->is(plume::CLASS_STYLE_SHEET));
    auto* styles = static_cast<plume::ASStyleSheet*>(sheet.toObject());
    ASSERT_EQ(1, styles->styleCount());
    // The selector .title is stored without its leading dot.
    const plume::ASStyleSheet::Style* title = styles->findStyle(plume::String("title"));
    ASSERT_TRUE(title);
    const plume::String* size = title->find("font-size");
    ASSERT_TRUE(size);
    // The space between 12px and the closing brace is kept as part of the value, although the
    // space before font-size is not part of the name.
    EXPECT_STREQ("12px ", size->c_str());
}

TEST_F(AS3Test, ATextFieldIsAnUnplacedFieldThatKeepsItsText) {
    const plume::ASValue field = result(construct("flash.text::TextField", {}) +
                                        "dup\npushstring \"hi\"\nsetproperty text\nreturnvalue");
    // The field made by the script is a character of the player, not a separate script object, so
    // it can be cast to EditTextCharacter and asked for its parent.
    ASSERT_TRUE(field.toObject() && field.toObject()->is(plume::CLASS_CHARACTER));
    auto* text = static_cast<plume::EditTextCharacter*>(field.toObject());
    // No clip holds it yet, and setting text works all the same.
    EXPECT_FALSE(text->getParent());
    plume::ASValue read;
    // Reads through the member lookup what the byte code wrote with setproperty, so both ways meet
    // the same text.
    ASSERT_TRUE(text->getMember(plume::ASValue("text"), &read));
    EXPECT_STREQ("hi", read.toString());
    plume::ASClass* klass =
        engine()->findClass(plume::String("flash.text"), plume::String("TextField"), false);
    ASSERT_TRUE(klass);
    // Asks the class chain and not the object, so DisplayObject may be any number of steps above
    // TextField.
    EXPECT_TRUE(plume::ASClass::inherits(
        klass, engine()->findClass(plume::String("flash.display"), plume::String("DisplayObject"), false)));
}

// Each constant of the event classes is its event type.
TEST_F(AS3Test, TheEventClassesPublishTheirTypes) {
    // The type texts are written out here on purpose: comparing with the library's own constants
    // would not notice a misspelt one.
    const struct {
        const char* klass;
        const char* constant;
        const char* type;
    } cases[] = {
        {"Event", "ENTER_FRAME", "enterFrame"},
        {"Event", "ADDED", "added"},
        {"Event", "REMOVED", "removed"},
        {"Event", "COMPLETE", "complete"},
        {"Event", "RESIZE", "resize"},
        {"MouseEvent", "MOUSE_DOWN", "mouseDown"},
        {"MouseEvent", "MOUSE_UP", "mouseUp"},
        {"MouseEvent", "MOUSE_OUT", "mouseOut"},
        {"MouseEvent", "MOUSE_OVER", "mouseOver"},
        {"MouseEvent", "MOUSE_MOVE", "mouseMove"},
        {"MouseEvent", "CLICK", "click"},
        {"TimerEvent", "TIMER", "timer"},
        {"TimerEvent", "TIMER_COMPLETE", "timerComplete"},
        {"NetStatusEvent", "NET_STATUS", "netStatus"},
    };
    for (const auto& c : cases) {
        // getlex leaves the class itself on the stack, so getproperty reads the constant from the
        // class and no event is constructed.
        const plume::ASValue value = result(std::string("getlex flash.events::") + c.klass +
                                            "\ngetproperty " + c.constant + "\nreturnvalue");
        // Non-fatal checks with the name in the message let one run report all the constants that
        // differ.
        EXPECT_TRUE(value.isString()) << c.klass << "." << c.constant;
        EXPECT_STREQ(c.type, value.toString()) << c.klass << "." << c.constant;
    }
}

// TimerEvent and NetStatusEvent stand on Object; MouseEvent on Event, whose methods it answers.
TEST_F(AS3Test, OnlyMouseEventExtendsEvent) {
    const auto klass = [this](const char* name) {
        return engine()->findClass(plume::String("flash.events"), plume::String(name), false);
    };
    // Fatal, because the lines below call methods through these pointers. The null superclass
    // expected further down would also be hard to tell from a class that was not found.
    ASSERT_TRUE(klass("Event") && klass("MouseEvent") && klass("TimerEvent") && klass("NetStatusEvent"));
    EXPECT_EQ(klass("Event"), klass("MouseEvent")->getSuperClass());
    EXPECT_EQ(nullptr, klass("TimerEvent")->getSuperClass());
    EXPECT_EQ(nullptr, klass("NetStatusEvent")->getSuperClass());
    // The null output pointer asks only whether the method exists. MouseEvent finds
    // stopPropagation on its superclass, while TimerEvent has no superclass to search.
    EXPECT_TRUE(klass("MouseEvent")->findBuiltinMethod(plume::String("stopPropagation"), nullptr));
    EXPECT_FALSE(klass("TimerEvent")->findBuiltinMethod(plume::String("stopPropagation"), nullptr));
}

// Event(type, bubbles) takes a string type only; the other event classes ignore their arguments.
TEST_F(AS3Test, OnlyTheEventConstructorReadsItsArguments) {
    // arguments holds the assembler lines that push the values, and count must equal the number of
    // values they push, because constructprop takes that many from the stack.
    const auto made = [this](const std::string& klass, const std::string& arguments, int count) {
        const plume::ASValue value =
            result("findpropstrict flash.events::" + klass + "\n" + arguments +
                   "constructprop flash.events::" + klass + " " + std::to_string(count) + "\nreturnvalue");
        EXPECT_TRUE(value.toObject() && value.toObject()->is(plume::CLASS_EVENT)) << klass;
        // The null result is caught by the ASSERT_TRUE after each call, before the event's fields
        // are read.
        return value.toObject() ? static_cast<plume::ASEvent*>(value.toObject()) : nullptr;
    };
    plume::ASEvent* event = made("Event", "pushstring \"go\"\npushtrue\n", 2);
    ASSERT_TRUE(event);
    EXPECT_STREQ("go", event->type.c_str());
    EXPECT_TRUE(event->bubbles);
    // One argument only, so bubbles is left at its default, false.
    event = made("Event", "pushbyte 7\n", 1);
    ASSERT_TRUE(event);
    EXPECT_STREQ("", event->type.c_str()) << "a number is no type";
    EXPECT_FALSE(event->bubbles);
    event = made("MouseEvent", "pushstring \"click\"\n", 1);
    ASSERT_TRUE(event);
    EXPECT_STREQ("", event->type.c_str());
    // True although no second argument was given: MouseEvent sets this itself, unlike Event, whose
    // default is false.
    EXPECT_TRUE(event->bubbles);
    event = made("TimerEvent", "pushstring \"timer\"\npushtrue\n", 2);
    ASSERT_TRUE(event);
    EXPECT_STREQ("", event->type.c_str());
    // The script did push true, so false here shows that the argument was ignored and not just
    // left out.
    EXPECT_FALSE(event->bubbles);
}

} // namespace

namespace {

// A Player running AS3 with a Root whose advance list ticks the timers.
class AS3TimerTest : public AS3Test {
protected:
    // The order matters: the host must hold the file before createMovie() asks for it, and the
    // Root needs the finished movie. One empty frame is enough, since the tests use the Root only
    // for its advance list.
    AS3TimerTest() {
        swf::SwfWriter movie;
        movie.tags.showFrame();
        host.addFile("root.swf", movie.write());
        root =
            new plume::Root(player.get(), static_cast<plume::MovieDefImpl*>(player->createMovie("root.swf")));
        player->setAS3(true);
    }
    // Runs before the destructor of AS3Test, so the Root is let go while the Player it was made
    // with is still there.
    ~AS3TimerTest() override { root.reset(nullptr); }

    // Its advance list is what moves the timers: no time passes for them unless a test calls
    // advance().
    plume::smart_ptr<plume::Root> root;
};

// Traces its name when called.
std::string tracer(const std::string& name) {
    // The text is a whole method block for the extra argument of result(), and the name must match
    // the one that newfunction uses in the body. The single parameter takes the event passed to a
    // listener.
    return "method " + name + " params=*\nfindpropstrict trace\npushstring \"" + name +
           "\"\ncallpropvoid trace 1\nreturnvoid\nend\n";
}

TEST_F(AS3TimerTest, ATimerOfThreeTicksThenCompletesAndRunsAgainAfterAReset) {
    // The delay is 50 milliseconds and the repeat count 3. The script returns the timer, so that
    // C++ can stop and start the same object afterwards.
    const plume::ASValue made = result(
        construct("flash.utils::Timer", {50, 3}) +
            "dup\nsetlocal_1\npushstring \"timer\"\nnewfunction onTick\ncallpropvoid addEventListener 2\n"
            "getlocal_1\npushstring \"timerComplete\"\nnewfunction onDone\ncallpropvoid addEventListener 2\n"
            "getlocal_1\ncallpropvoid start 0\ngetlocal_1\nreturnvalue",
        tracer("onTick") + tracer("onDone"));
    ASSERT_TRUE(made.toObject() && made.toObject()->is(plume::CLASS_TIMER));
    auto* timer = static_cast<plume::ASTimer*>(made.toObject());
    plume::ListenerList& ticks = root->advanceList();
    // advance() counts in seconds, so 0.04 is 40 of the 50 milliseconds and nothing fires.
    ticks.advance(0.04f);
    EXPECT_TRUE(logged().empty()) << "before a whole delay";
    // Five more steps of 50 milliseconds are two more than needed. The first three give a tick
    // each, the third also completes the timer, and the last two must add nothing.
    for (int i = 0; i < 5; ++i)
        ticks.advance(0.05f);
    const std::vector<std::string> cycle = {"onTick\n", "onTick\n", "onTick\n", "onDone\n"};
    EXPECT_EQ(cycle, logged());
    // Stops the timer and sets its count back, which is why the second run gives three ticks
    // again. The listeners stay registered through it.
    timer->reset();
    ticks.advance(0.05f);
    EXPECT_EQ(cycle, logged()) << "a reset timer is stopped";
    timer->start();
    for (int i = 0; i < 5; ++i)
        ticks.advance(0.05f);
    std::vector<std::string> twice = cycle;
    // The log is never emptied, so the second run is expected as a further copy of the same four
    // lines.
    twice.insert(twice.end(), cycle.begin(), cycle.end());
    EXPECT_EQ(twice, logged());
}

// The listeners are registered under the class constants, not under the type texts.
TEST_F(AS3TimerTest, ListenersRegisteredWithTheTimerEventConstantsFire) {
    const plume::ASValue made = result(
        construct("flash.utils::Timer", {10, 1}) +
            "dup\nsetlocal_1\ngetlex flash.events::TimerEvent\ngetproperty TIMER\nnewfunction onTick\n"
            "callpropvoid addEventListener 2\n"
            "getlocal_1\ngetlex flash.events::TimerEvent\ngetproperty TIMER_COMPLETE\nnewfunction onDone\n"
            "callpropvoid addEventListener 2\ngetlocal_1\ncallpropvoid start 0\ngetlocal_1\nreturnvalue",
        tracer("onTick") + tracer("onDone"));
    ASSERT_TRUE(made.toObject() && made.toObject()->is(plume::CLASS_TIMER));
    // With a count of 1 a single step of 10 milliseconds holds both the tick and the completion,
    // in that order.
    root->advanceList().advance(0.01f);
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ((std::vector<std::string>{"onTick\n", "onDone\n"}), logged());
}

TEST_F(AS3TimerTest, ATimerWithoutARepeatCountRunsUntilStopped) {
    // Only the delay is given. Six steps of 10 milliseconds give six ticks, with no count to end
    // them.
    const plume::ASValue made = result(
        construct("flash.utils::Timer", {10}) +
            "dup\nsetlocal_1\npushstring \"timer\"\nnewfunction onTick\ncallpropvoid addEventListener 2\n"
            "getlocal_1\ncallpropvoid start 0\ngetlocal_1\nreturnvalue",
        tracer("onTick"));
    ASSERT_TRUE(made.toObject() && made.toObject()->is(plume::CLASS_TIMER));
    for (int i = 0; i < 6; ++i)
        root->advanceList().advance(0.01f);
    EXPECT_EQ(6u, logged().size());
    // Unlike the counted timer, this one ends only here, and the step that follows must leave the
    // log at six lines.
    static_cast<plume::ASTimer*>(made.toObject())->stop();
    root->advanceList().advance(0.01f);
    EXPECT_EQ(6u, logged().size());
}

} // namespace
