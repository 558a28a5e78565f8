/*
 * Runs short byte-code listings through the fixture and checks what objects do in them: scope
 * lookup, method binding, construction, casts, object literals, enumeration and errors. `result`
 * takes the body of a method and, where the body needs them, the methods and classes it names, and
 * hands back what the body returned. The tests therefore judge the engine by that one value, and
 * the listings are built so that a wrong answer yields a different one. One test leaves this path
 * and calls a method directly through the environment's stack.
 */
#include "AS3Fixture.h"

#include "plume/as3/ASClass.h"

namespace {

using plumetest::AS3Test;

const char* const kEmpty = "method empty\nreturnvoid\nend\n";

TEST_F(AS3Test, FindpropstrictFindsAStaticOfTheClassOfAScopeObject) {
    // Only an instance of K is on the scope stack, while s is a slot of the class itself, so the
    // lookup has to go on from the instance to its class. The instruction gives the object that
    // holds the name, not the slot's value.
    const plume::ASValue found =
        result("findpropstrict K\nconstructprop K 0\npushscope\nfindpropstrict s\nreturnvalue",
               std::string(kEmpty) + "class K extends Object init=empty cinit=empty\nstatic slot s\nend\n");
    EXPECT_EQ(
        static_cast<plume::ASObject*>(engine()->findClass(plume::String(""), plume::String("K"), false)),
        found.toObject());
}

TEST_F(AS3Test, AMethodReadWithGetlexKeepsItsObjectAsThis) {
    // Method me returns its own this. It is read as a bare value, stored in a literal under g and
    // called through that literal, which would be this for an ordinary member. Local 1 keeps the M
    // instance, and the strict comparison yields true only if me still ran on it.
    const plume::ASValue same = result(
        "findpropstrict M\nconstructprop M 0\ndup\nsetlocal_1\npushscope\n"
        "pushstring \"g\"\ngetlex me\nnewobject 1\ncallproperty g 0\ngetlocal_1\nifstricteq Y\npushfalse\n"
        "returnvalue\nY:\npushtrue\nreturnvalue",
        std::string(kEmpty) + "method me\ngetlocal_0\nreturnvalue\nend\n" +
            "class M extends Object init=empty cinit=empty\ntrait method me me\nend\n");
    ASSERT_EQ(plume::ASValue::BOOLEAN, same.getType());
    EXPECT_TRUE(same.toBool());
}

TEST_F(AS3Test, AConstructorsResultReplacesTheNewObject) {
    // makeR returns 5 instead of leaving its object as the result, so constructprop must give the
    // number 5.
    const plume::ASValue value = result("findpropstrict R\nconstructprop R 0\nreturnvalue",
                                        std::string(kEmpty) + "method makeR\npushbyte 5\nreturnvalue\nend\n" +
                                            "class R extends Object init=makeR cinit=empty\nend\n");
    EXPECT_EQ(5, value.toNumber());
}

TEST_F(AS3Test, ConstructOfAValueThatIsNoClassGivesUndefined) {
    EXPECT_TRUE(result("pushbyte 1\nconstruct 0\nreturnvalue").isUndefined());
}

TEST_F(AS3Test, CallingAClassOnAnObjectCastsIt) {
    // The literal is no instance of K, so the cast gives null. Number converts its argument
    // instead, so the text "12" becomes 12.
    const plume::ASValue cast =
        result("findpropstrict K\nnewobject 0\ncallproperty K 1\nreturnvalue",
               std::string(kEmpty) + "class K extends Object init=empty cinit=empty\nend\n");
    EXPECT_TRUE(cast.isNull());
    const plume::ASValue converted =
        result("findpropstrict Number\npushstring \"12\"\ncallproperty Number 1\n"
               "returnvalue");
    EXPECT_EQ(12, converted.toNumber());
}

TEST_F(AS3Test, NewobjectKeepsTheFirstOfTwoPairsOfOneName) {
    // Of the three pairs, two are named a, with values 1 and 2, and the last has the number 7 as
    // its name and 3 as its value. Keeping the first a gives 1 + 3 = 4, while keeping the second
    // would give 2 + 3 = 5.
    const plume::ASValue value = result(
        "pushstring \"a\"\npushbyte 1\npushstring \"a\"\npushbyte 2\npushbyte 7\npushbyte 3\nnewobject 3\n"
        "dup\nsetlocal_1\ngetproperty a\ngetlocal_1\npushstring \"\"\ngetproperty {x}::[]\nadd\nreturnvalue");
    EXPECT_EQ(1 + 3, value.toNumber());
}

TEST_F(AS3Test, AForInVisitsTheMembersInTableOrder) {
    // Local 1 holds the object, local 2 the position that hasnext2 moves on, and local 3 the names
    // joined so far. The loop ends when hasnext2 pushes false.
    const plume::ASValue names = result(
        "pushstring \"a\"\npushbyte 1\npushstring \"b\"\npushbyte 2\nnewobject 2\nsetlocal_1\n"
        "pushbyte 0\nsetlocal_2\npushstring \"\"\nsetlocal_3\n"
        "L:\nhasnext2 1 2\niffalse E\ngetlocal_3\ngetlocal_1\ngetlocal_2\nnextname\nadd\nsetlocal_3\njump L\n"
        "E:\ngetlocal_3\nreturnvalue",
        "");
    ASSERT_TRUE(names.isString());
    const std::string text = names.toString();
    // The order belongs to the member table, so both orders pass, but a name visited twice or left
    // out does not.
    EXPECT_TRUE(text == "ab" || text == "ba") << text;
    EXPECT_EQ(2u, text.size());
}

TEST_F(AS3Test, Hasnext2OnNullPushesFalse) {
    const plume::ASValue value =
        result("pushnull\nsetlocal_1\npushbyte 0\nsetlocal_2\nhasnext2 1 2\nreturnvalue");
    // Undefined also converts to false, so the type is checked first to show that a boolean was
    // really pushed.
    ASSERT_EQ(plume::ASValue::BOOLEAN, value.getType());
    EXPECT_FALSE(value.toBool());
}

TEST_F(AS3Test, CallRunsAMethodWithItsFirstArgumentAsThis) {
    plume::abc_def* block = read("method me\ngetlocal_0\nreturnvalue\nend\nscript init=me\nend\n");
    ASSERT_TRUE(block);
    plume::AS3Function* me = block->methods[0].get();
    plume::ASValue call;
    ASSERT_TRUE(me->getMemberByName(plume::String("call"), &call));
    plume::smart_ptr<plume::ASObject> self(new plume::ASObject(player.get()));
    env.push(plume::ASValue(self.get()));
    plume::ASValue value;
    // The object whose `call` member is run is me itself. The one argument lies on top of the
    // stack, hence the index stackSize() - 1, taken after the push. It becomes this of me, which
    // returns it.
    plume::call_method(&value, call, &env, plume::ASValue(static_cast<plume::ASObject*>(me)), 1,
                       env.stackSize() - 1, "call");
    EXPECT_EQ(self.get(), value.toObject());
}

TEST_F(AS3Test, AnErrorKeepsOnlyAStringMessage) {
    // The number 42 is dropped rather than converted, so nothing follows the prefix in the error's
    // text.
    const plume::ASValue text = result("findpropstrict Error\npushbyte 42\nconstructprop Error 1\ncoerce_s\n"
                                       "returnvalue");
    ASSERT_TRUE(text.isString());
    EXPECT_STREQ("[Error] ", text.toString());
    const plume::ASValue message = result("findpropstrict Error\npushstring \"bad\"\nconstructprop Error 1\n"
                                          "getproperty message\nreturnvalue");
    EXPECT_STREQ("bad", message.toString());
}

} // namespace
