#include "AS3Fixture.h"

#include "plume/FunctionCall.h"
#include "plume/as3/ASClass.h"
#include "plume/as3/ASPackage.h"
#include "plume/base/Log.h"

namespace {

using plumetest::AS3Test;

// A method that traces its text.
std::string tracer(const std::string& name, const std::string& text) {
    return "method " + name + "\nfindpropstrict trace\npushstring \"" + text +
           "\"\ncallpropvoid trace 1\nreturnvoid\nend\n";
}

const char* const kEmpty = "method empty\nreturnvoid\nend\n";

TEST_F(AS3Test, TheSuperClassIsInitialisedFirst) {
    result("getlocal_0\npushscope\ngetlex B\npop\nreturnvoid",
           std::string(kEmpty) + tracer("cinitA", "A") + tracer("cinitB", "B") +
               "class A init=empty cinit=cinitA\nend\nclass B extends A init=empty cinit=cinitB\nend\n");
    EXPECT_EQ((std::vector<std::string>{"A\n", "B\n"}), logged());
}

TEST_F(AS3Test, AClassNamingItselfInItsInitialiserDoesNotStartItAgain) {
    result("getlocal_0\npushscope\ngetlex A\npop\nreturnvoid",
           std::string(kEmpty) +
               "method cinitA\ngetlex A\npop\nfindpropstrict trace\npushstring \"A\"\ncallpropvoid trace 1\n"
               "returnvoid\nend\nclass A init=empty cinit=cinitA\nend\n");
    EXPECT_EQ(std::vector<std::string>{"A\n"}, logged());
}

// A getter overriding the grandparent's links to it; the parent's private getter of that name is skipped.
TEST_F(AS3Test, AnOverridingGetterLinksPastAPrivateOneToTheGrandparent) {
    plume::abc_def* block = read(
        std::string(kEmpty) + "method getA\nreturnvoid\nend\nmethod getB\nreturnvoid\nend\n"
                              "method getC\nreturnvoid\nend\n"
                              "class A init=empty cinit=empty\ntrait getter v getA\nend\n"
                              "class B extends A init=empty cinit=empty\ntrait getter private::v getB\nend\n"
                              "class C extends B init=empty cinit=empty\ntrait getter v getC\nend\n"
                              "script init=empty\nend\n");
    ASSERT_TRUE(block);
    ASSERT_TRUE(engine()->findClass(plume::String(""), plume::String("C"), true));
    EXPECT_EQ(block->methods[1].get(), block->methods[3]->getSuperMethod());
}

TEST_F(AS3Test, ExplicitScriptSlotsComeFirstAndTheOthersFollow) {
    plume::abc_def* block = read(
        std::string(kEmpty) + "script init=empty\ntrait slot a id=1\ntrait slot b id=3\ntrait slot c\nend\n");
    ASSERT_TRUE(block);
    const plume::script_info* script = block->scripts[0].get();
    EXPECT_EQ(5, script->slotCount);
    EXPECT_EQ(4, script->slotOf(block->nameId(int(script->traits[2]->name))));
    EXPECT_EQ(3, script->slotOf(block->nameId(int(script->traits[1]->name))));
}

TEST_F(AS3Test, PrivateMembersOfOneTextGetTwoNameIds) {
    plume::abc_def* block = read(std::string(kEmpty) +
                                 "class A init=empty cinit=empty\ntrait slot private::x\ntrait slot y\nend\n"
                                 "class B init=empty cinit=empty\ntrait slot private::x\ntrait slot y\nend\n"
                                 "script init=empty\nend\n");
    ASSERT_TRUE(block);
    const auto& a = block->instances[0]->traits;
    const auto& b = block->instances[1]->traits;
    EXPECT_NE(block->nameId(int(a[0]->name)), block->nameId(int(b[0]->name)));
    EXPECT_EQ(block->nameId(int(a[1]->name)), block->nameId(int(b[1]->name)));
}

TEST_F(AS3Test, InstanceSlotsKeepTheAncestorsSlots) {
    plume::abc_def* block = read(std::string(kEmpty) +
                                 "class A init=empty cinit=empty\ntrait slot p\ntrait slot q\nend\n"
                                 "class B extends A init=empty cinit=empty\ntrait slot r\ntrait slot p\nend\n"
                                 "script init=empty\nend\n");
    ASSERT_TRUE(block);
    ASSERT_TRUE(engine()->findClass(plume::String(""), plume::String("B"), true));
    const plume::instance_info* b = block->instances[1].get();
    EXPECT_EQ(3, b->slotCount);
    EXPECT_EQ(0, b->slotOf(block->nameId(int(b->traits[1]->name)))) << "p keeps A's slot";
    EXPECT_EQ(2, b->slotOf(block->nameId(int(b->traits[0]->name))));
}

TEST_F(AS3Test, ConstructingAClassRunsItsConstructorOnTheNewInstance) {
    const plume::ASValue value = result(
        "getlocal_0\npushscope\nfindpropstrict P\nconstructprop P 0\ngetproperty n\nreturnvalue",
        "method makeP\ngetlocal_0\npushbyte 42\nsetproperty n\nreturnvoid\nend\n" + std::string(kEmpty) +
            "class P extends Object init=makeP cinit=empty\ntrait slot n\nend\n");
    EXPECT_EQ(42, value.toNumber());
}

TEST_F(AS3Test, AClassOfABlockDoesNotReplaceANativeClass) {
    plume::abc_def* block = read(std::string(kEmpty) + "class Error init=empty cinit=empty\nend\n"
                                                       "script init=empty\nend\n");
    ASSERT_TRUE(block);
    plume::ASClass* error = engine()->findClass(plume::String(""), plume::String("Error"), false);
    ASSERT_TRUE(error);
    EXPECT_EQ(nullptr, error->getInstanceRecord());
    EXPECT_EQ(nullptr, block->methods[0].get()) << "the shadowed constructor is released";
}

struct Hooked {
    std::vector<std::string> classes;
};

void nativeHello(const plume::FunctionCall&) {
    plume::logMsg("native\n");
}

void onClass(plume::ASClass* klass, void* data) {
    static_cast<Hooked*>(data)->classes.push_back(klass->getName().c_str());
    plume::ASClass::setNativeStaticMethod(plume::weak_ptr<plume::ASClass>(klass), plume::String("hello"),
                                          &nativeHello);
}

TEST_F(AS3Test, TheClassHookMayReplaceAStaticMethodByANative) {
    Hooked hooked;
    engine()->setClassListener(&onClass, &hooked);
    result("getlex twuic.extensions::Ext\ncallpropvoid hello 0\nreturnvoid",
           std::string(kEmpty) + tracer("hello", "bytecode") +
               "class twuic.extensions::Ext init=empty cinit=empty\nstatic method hello hello\nend\n");
    EXPECT_EQ(std::vector<std::string>{"Ext"}, hooked.classes);
    EXPECT_EQ(std::vector<std::string>{"native\n"}, logged());
}

TEST_F(AS3Test, WithoutTheHookTheByteCodeRuns) {
    result("getlex twuic.extensions::Ext\ncallpropvoid hello 0\nreturnvoid",
           std::string(kEmpty) + tracer("hello", "bytecode") +
               "class twuic.extensions::Ext init=empty cinit=empty\nstatic method hello hello\nend\n");
    EXPECT_EQ(std::vector<std::string>{"bytecode\n"}, logged());
}

TEST_F(AS3Test, PackagesAndClassesNameThemselves) {
    plume::ASPackage* geom = engine()->findPackage(plume::String("flash.geom"), false);
    ASSERT_TRUE(geom);
    EXPECT_STREQ("[package flash.geom]", geom->toString());
    plume::ASClass* error = engine()->findClass(plume::String(""), plume::String("Error"), false);
    EXPECT_STREQ("<class Error>", error->toString());
    EXPECT_EQ(engine()->internName(plume::String("t"), true), engine()->internName(plume::String("t"), true));
    EXPECT_NE(engine()->internName(plume::String("t"), false),
              engine()->internName(plume::String("t"), false));
}

} // namespace
