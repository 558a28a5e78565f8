/*
 * Exercises single attribute objects outside a container: a value goes in through one setter and
 * comes out through getters of other types, which pins down the conversions between kinds. Most
 * tests reuse one object for several writes, so the order of statements matters, and an
 * expectation often shows what the previous write left behind. The first group covers scalar, text
 * and reference kinds, the second the kinds that hold a list of numbers. Textures are the one case
 * that needs outside state, a driver whose texture manager resolves text back to an object.
 */
#include "lumora/io/NumberListAttributes.h"
#include "lumora/io/ReferenceAttributes.h"
#include "lumora/io/ScalarAttributes.h"
#include "lumora/io/TextAttributes.h"
#include "lumora/video/NullDriver.h"
#include "support/EngineDoubles.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale>

namespace {

using namespace lumora;
using namespace lumora::io;

// The intrusive pointer takes the new object over at once, so the tests need no delete. Arguments
// after the name and the flag are passed by value to the constructor of the kind, such as the wide
// flag of a string or the driver of a texture.
template <class Kind, class... Extra> boost::intrusive_ptr<Kind> make(Extra... extra) {
    return boost::intrusive_ptr<Kind>(new Kind("a", false, extra...));
}

TEST(AttributeKindsTest, BoolReadsOnlyTheExactTextTrue) {
    auto flag = make<CBoolAttribute>();
    flag->setString("TRUE");
    EXPECT_FALSE(flag->getBool());
    flag->setString("true");
    EXPECT_TRUE(flag->getBool());
    EXPECT_EQ(flag->getWideString(), L"true");
    EXPECT_EQ(flag->getInt(), 1);
    // NaN does not compare equal to zero, so it counts as true rather than as "no value".
    flag->setFloat(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(flag->getBool());

    // The string kind is more lenient than the bool kind: the same "TRUE" that read as false above
    // reads as true here.
    auto text = make<CStringAttribute>(false);
    text->setString("TRUE");
    EXPECT_TRUE(text->getBool());
}

TEST(AttributeKindsTest, EnumerationComparesItsLiteralsIgnoringCase) {
    // The null entry ends the list; the literals are passed without a count.
    const char* const literals[] = {"off", "on", nullptr};
    auto mode = make<CEnumAttribute>();
    // The index is found ignoring case, but the text stays as it was given: "ON" matches "on" at
    // index 1 and still reads back as "ON".
    mode->setEnum("ON", literals);
    EXPECT_EQ(mode->getInt(), 1);
    EXPECT_STREQ(mode->getEnum(), "ON");
    // Text outside the list is accepted and gives index -1. The attribute still reads as true, so
    // getBool() does not tell whether a literal matched.
    mode->setString("maybe");
    EXPECT_EQ(mode->getInt(), -1);
    EXPECT_TRUE(mode->getBool());
    // Only indices 0 and 1 have a literal here. Index 5 empties the text, and the number read back
    // is -1, not the 5 that was set.
    mode->setInt(5);
    EXPECT_STREQ(mode->getEnum(), "");
    EXPECT_EQ(mode->getInt(), -1);
    mode->setInt(0);
    EXPECT_STREQ(mode->getEnum(), "off");
}

TEST(AttributeKindsTest, BinaryDataTravelsAsLowerCaseHexadecimal) {
    const unsigned char bytes[] = {0x00, 0xAB, 0x10};
    auto binary = make<CBinaryAttribute>();
    binary->setBinary(bytes, 3);
    EXPECT_EQ(binary->getString(), "00ab10");
    EXPECT_EQ(std::wstring(binary->getTypeName()), L"binary");

    // The buffer is larger than the data and is filled with nines first, which shows that the two
    // bytes after the data are overwritten with zero and not left alone.
    unsigned char five[5] = {9, 9, 9, 9, 9};
    binary->getBinary(five, 5);
    const unsigned char expectedFive[] = {0x00, 0xAB, 0x10, 0x00, 0x00};
    EXPECT_EQ(std::memcmp(five, expectedFive, 5), 0);
    // The array has one byte more than the size passed on, so the third byte acts as a guard
    // against writing too far.
    unsigned char two[3] = {9, 9, 9};
    binary->getBinary(two, 2);
    EXPECT_EQ(two[0], 0x00);
    EXPECT_EQ(two[1], 0xAB);
    EXPECT_EQ(two[2], 9) << "nothing is written past the buffer";

    struct Case {
        const char* text;
        unsigned char byte;
    };
    // A lone digit fills the high half of the byte, so "a" gives 0xA0. Upper-case digits are not
    // recognised, so "AB" gives 0x00, while "7f" gives 7 * 16 + 15 = 0x7F. The start value 0x55
    // shows that the byte is written in each case.
    for (const Case& c : {Case{"a", 0xA0}, Case{"AB", 0x00}, Case{"7f", 0x7F}}) {
        auto text = make<CStringAttribute>(false);
        text->setString(c.text);
        unsigned char out = 0x55;
        text->getBinary(&out, 1);
        EXPECT_EQ(out, c.byte) << c.text;
    }
}

TEST(AttributeKindsTest, IntReadsLikeAtoiAndSaturatesFloats) {
    auto number = make<CIntAttribute>();
    // Reading stops at the first character that is not a digit and keeps what came before it.
    number->setString("12abc");
    EXPECT_EQ(number->getInt(), 12);
    // The fraction is cut towards zero; rounding down would give -3.
    number->setFloat(-2.7f);
    EXPECT_EQ(number->getInt(), -2);
    // A plain cast of a float outside the int range is undefined in C++, so such values have to be
    // clamped to the nearest limit, and NaN needs an answer of its own, 0.
    number->setFloat(1e20f);
    EXPECT_EQ(number->getInt(), INT_MAX);
    number->setFloat(-1e20f);
    EXPECT_EQ(number->getInt(), INT_MIN);
    number->setFloat(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(number->getInt(), 0);
    number->setInt(-45);
    EXPECT_EQ(number->getString(), "-45");
}

TEST(AttributeKindsTest, FloatWritesSixSignificantDigits) {
    struct Case {
        float value;
        const char* text;
    };
    auto number = make<CFloatAttribute>();
    // The texts follow the rules of printf's %g: 1234567 has seven digits and is rounded to
    // 1.23457e+06, trailing zeros are dropped, and an exponent below -4 switches to scientific
    // form, hence 1e-05.
    for (const Case& c : {Case{0.1f, "0.1"}, Case{1234567.0f, "1.23457e+06"}, Case{1.0f, "1"},
                          Case{0.5f, "0.5"}, Case{0.00001f, "1e-05"}}) {
        number->setFloat(c.value);
        EXPECT_EQ(number->getString(), c.text);
    }
    // 3e9 lies above INT_MAX, 2147483647, so the float kind clamps on reading as the int kind does
    // on writing.
    number->setFloat(3e9f);
    EXPECT_EQ(number->getInt(), INT_MAX);
}

// A number facet that differs from the classic one just in its decimal point, so a conversion that
// used the global locale would give "2,5".
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST(AttributeKindsTest, NumbersIgnoreTheGlobalLocale) {
    // The new locale takes ownership of the facet, and global() returns the locale it replaces,
    // which is kept so that it can be put back.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    auto number = make<CFloatAttribute>();
    number->setFloat(2.5f);
    // The text must be made while the comma locale is active. The old locale returns before the
    // comparison, so that reporting and later tests do not run under the changed one.
    const std::string text = number->getString();
    std::locale::global(previous);
    EXPECT_EQ(text, "2.5");
}

TEST(AttributeKindsTest, WideStringAttributeKeepsItsWideText) {
    auto text = make<CStringAttribute>(true);
    text->setInt(42);
    EXPECT_EQ(text->getWideString(), L"42");
    // With a signed char the byte 0xE9 is 233 - 256 = -23, and widening keeps that value instead
    // of 233. Narrowing takes the low byte again, so the original bytes come back.
    text->setString("\xE9t\xE9");
    EXPECT_EQ(text->getWideString()[0], static_cast<wchar_t>(-23)) << "bytes widen sign-extended";
    EXPECT_EQ(text->getString(), "\xE9t\xE9");
}

TEST(AttributeKindsTest, UserPointerWritesItsFullAddress) {
    auto pointer = make<CUserPointerAttribute>();
    pointer->setUserPointer(reinterpret_cast<void*>(0x1000));
    EXPECT_EQ(pointer->getString(), "0x1000");
    // Text that does not start a hexadecimal number leaves the pointer as it was; it is not reset
    // to null.
    pointer->setString("zz");
    EXPECT_EQ(pointer->getUserPointer(), reinterpret_cast<void*>(0x1000));

    // This address needs 37 bits, so it would be cut if it went through a 32-bit integer. getInt()
    // does cut it and keeps the low 32 bits, 0x3456789a.
    pointer->setString("0x123456789a");
    EXPECT_EQ(pointer->getUserPointer(), reinterpret_cast<void*>(uintptr_t(0x123456789a)));
    EXPECT_EQ(pointer->getString(), "0x123456789a");
    EXPECT_EQ(pointer->getInt(), 0x3456789a);

    // Size 4 leaves room for three characters and the terminator. The fifth element is outside the
    // size passed on and must keep its 'x'.
    char small[5] = {'x', 'x', 'x', 'x', 'x'};
    pointer->copyTextTo(small, 4);
    EXPECT_STREQ(small, "0x1");
    EXPECT_EQ(small[4], 'x');
}

TEST(AttributeKindsTest, TextureIsWrittenAsFileAndNameAndFoundAgain) {
    boost::intrusive_ptr<video::IVideoDriver> driver(new video::CNullDriver(nullptr, {320, 480}));
    boost::intrusive_ptr<video::ITexture> wood(new testsupport::TextureDouble("wood", 4, 4));
    driver->getTextureManager().registerTexture(wood, video::EPF_R8G8B8A8, video::ETL_LINEAR, "tex/wood.pvr");
    boost::intrusive_ptr<video::ITexture> stone(new testsupport::TextureDouble("stone", 4, 4));
    // The empty file name is deliberate: it leads to the "<null>" placeholder in the text checked
    // further down.
    driver->getTextureManager().registerTexture(stone, video::EPF_R8G8B8A8, video::ETL_LINEAR, "");

    auto texture = make<CTextureAttribute>(DriverRef(driver));
    EXPECT_EQ(texture->getWideString(), L"");
    texture->setTexture(wood);
    EXPECT_EQ(texture->getString(), "tex/wood.pvr;wood");
    EXPECT_TRUE(texture->getBool());
    // Eight bytes hold seven characters and the terminator, so the text is cut inside the name of
    // the file.
    char cut[8];
    texture->copyTextTo(cut, sizeof(cut));
    EXPECT_STREQ(cut, "tex/woo");

    // Empty text clears the texture, so the look-up in the next step cannot succeed merely because
    // wood was still held.
    texture->setString("");
    EXPECT_EQ(texture->getTexture(), nullptr);
    texture->setString("tex/wood.pvr;wood");
    EXPECT_EQ(texture->getTexture(), wood);
    texture->setTexture(stone);
    EXPECT_EQ(texture->getString(), "<null>;stone");
    // A failed look-up also drops the texture held before, here stone.
    texture->setString("missing.pvr");
    EXPECT_EQ(texture->getTexture(), nullptr);

    // Without a driver there is no texture manager to ask, so text that worked above now gives
    // null.
    auto withoutDriver = make<CTextureAttribute>(DriverRef());
    withoutDriver->setString("tex/wood.pvr;wood");
    EXPECT_EQ(withoutDriver->getTexture(), nullptr);
}

TEST(AttributeKindsTest, LightHasATextThatCannotBeReadBack) {
    auto light = make<CLightAttribute>(DriverRef());
    // Without a light the wide text is empty, but the narrow text is "light" all the same.
    // copyTextTo() agrees with the wide one, and the prefilled buffer shows that it does write a
    // terminator.
    EXPECT_EQ(light->getWideString(), L"");
    EXPECT_EQ(light->getString(), "light");
    char text[8] = "zzzzzzz";
    light->copyTextTo(text, sizeof(text));
    EXPECT_STREQ(text, "");
    light->setLight(LightRef(new video::CLight()));
    EXPECT_EQ(light->getWideString(), L"light");
    // Setting text does not touch the light, so even empty text does not clear it, unlike with a
    // texture.
    light->setString("");
    EXPECT_NE(light->getLight(), nullptr);
}

TEST(AttributeKindsTest, KindsReportTheirIdsAndNames) {
    struct Case {
        boost::intrusive_ptr<IAttribute> attribute;
        EAttributeType id;
        const wchar_t* name;
    };
    const Case cases[] = {
        {make<CBBoxAttribute>(), ATTR_BOX3D, L"box3d"},
        {make<CVector4DIAttribute>(), ATTR_VECTOR4DI, L"vector4di"},
        {make<CStringWArrayAttribute>(), ATTR_STRINGWARRAY, L"stringwarray"},
        {make<CUserPointerAttribute>(), ATTR_USERPOINTER, L"userPointer"},
        {make<CLine3dAttribute>(), ATTR_LINE3D, L"line3d"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.attribute->getTypeId(), c.id);
        EXPECT_EQ(std::wstring(c.attribute->getTypeName()), c.name);
    }
    EXPECT_EQ(std::wstring(getAttributeTypeName(ATTR_UNKNOWN)), L"unknown");
    // 28 is the number just below ATTR_UNKNOWN and has no kind name of its own, so the name
    // look-up has to cope with numbers that it does not know.
    EXPECT_EQ(std::wstring(getAttributeTypeName(static_cast<EAttributeType>(28))), L"unknown");
}

TEST(NumberListAttributesTest, VectorsJoinTheirValuesAndReadNumbersFromText) {
    auto v = make<CVector3DAttribute>();
    v->setVector3d(core::vector3d<float>(1.0f, 0.5f, -2.0f));
    EXPECT_EQ(v->getString(), "1, 0.5, -2");
    // Other characters merely separate numbers, so the semicolon works like a comma. The third
    // component is missing and becomes 0; the earlier -2 does not survive.
    v->setString("3;4");
    EXPECT_EQ(v->getVector3d(), core::vector3d<float>(3, 4, 0));

    struct Case {
        const char* text;
        core::vector2d<float> value;
    };
    auto v2 = make<CVector2DAttribute>();
    // An exponent counts only after a fraction: "1.5e3" is 1500, but in "1e3" the letter separates
    // 1 from 3. A number does not start at a point or a plus sign, so ".5 +3" gives 5 and 3. Text
    // without digits gives zeros.
    for (const Case& c : {Case{"1e3", {1, 3}}, Case{"1.5e3", {1500, 0}}, Case{".5 +3", {5, 3}},
                          Case{"no numbers", {0, 0}}, Case{"-", {-0.0f, 0}}}) {
        v2->setString(c.text);
        EXPECT_EQ(v2->getVector2d(), c.value) << c.text;
    }
}

TEST(NumberListAttributesTest, IntListsTruncateAndSaturate) {
    auto vi = make<CVector3DIAttribute>();
    // Fractions are parsed and then cut towards zero, so -1.9 becomes -1 and not -2.
    vi->setString("1.9, -1.9, 7");
    EXPECT_EQ(vi->getVector3di(), core::vector3d<int>(1, -1, 7));
    EXPECT_EQ(vi->getVector3d(), core::vector3d<float>(1, -1, 7));
    auto vf = make<CVector3DAttribute>();
    vf->setVector3d(core::vector3d<float>(1.9f, 2, 3));
    EXPECT_EQ(vf->getVector3di(), core::vector3d<int>(1, 2, 3));

    // Each component is clamped separately, here one to either end of the int range.
    auto big = make<CVector2DIAttribute>();
    big->setVector2d(core::vector2d<float>(3e9f, -3e9f));
    EXPECT_EQ(big->getVector2di(), core::vector2d<int>(INT_MAX, INT_MIN));
    // A single number is spread over the components, and NaN becomes 0 in both of them.
    big->setFloat(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(big->getVector2di(), core::vector2d<int>(0, 0));
}

TEST(NumberListAttributesTest, RectanglesFillMissingCornersFromTheFirst) {
    auto r = make<CRectAttribute>();
    // Corners missing from text become zero, so the lower right corner is (0, 0) and not a copy of
    // the first one.
    r->setString("10 20");
    EXPECT_EQ(r->getRect(), core::rect<int>(10, 20, 0, 0));
    // Reading a two-component vector as a rectangle differs from parsing text: the pair serves as
    // both corners, which gives an empty rectangle at (10, 20).
    auto vi = make<CVector2DIAttribute>();
    vi->setVector2di(core::vector2d<int>(10, 20));
    EXPECT_EQ(vi->getRect(), core::rect<int>(10, 20, 10, 20));
}

TEST(NumberListAttributesTest, MissingComponentsReadAsZero) {
    auto v = make<CVector3DAttribute>();
    v->setVector3d(core::vector3d<float>(1, 1, 1));
    // A vector of three has no fourth value, and the reading does not supply the usual 1: the
    // colour comes out fully transparent and the quaternion has W = 0.
    EXPECT_EQ(v->getColorf().a, 0.0f);
    EXPECT_EQ(v->getQuaternion().W, 0.0f);
    v->setInt(0);
    EXPECT_FALSE(v->getBool());

    auto four = make<CVector4DAttribute>();
    four->setInt(7);
    EXPECT_EQ(four->getVector4d(), core::vector4d<float>(7, 7, 7, 7));
}

TEST(NumberListAttributesTest, MatricesStartFromTheIdentity) {
    auto m = make<CMatrixAttribute>();
    // Text replaces the whole matrix: one number sets element 0, and the other fifteen become zero
    // instead of keeping identity values.
    m->setString("2");
    core::CMatrix4<float> expected(core::CMatrix4<float>::EM4CONST_NOTHING);
    // Sets all sixteen elements, so the expected matrix does not depend on what its constructor
    // left in them.
    for (int i = 0; i < 16; ++i)
        expected[i] = 0;
    expected[0] = 2;
    EXPECT_EQ(m->getMatrix(), expected);

    auto plane = make<CPlaneAttribute>();
    plane->setPlane(core::plane3d<float>(core::vector3d<float>(0, 1, 0), 5));
    // The normal and D go into elements 0 to 3 in that order; the other twelve stay as in a
    // default matrix.
    core::CMatrix4<float> planeMatrix;
    planeMatrix[0] = 0;
    planeMatrix[1] = 1;
    planeMatrix[2] = 0;
    planeMatrix[3] = 5;
    EXPECT_EQ(plane->getMatrix(), planeMatrix);

    // A four-component vector fills elements 12 to 15, where the translation sits, so its fourth
    // value replaces the 1 in the last corner.
    auto translation = make<CVector4DAttribute>();
    translation->setVector4d(core::vector4d<float>(1, 2, 3, 4));
    core::CMatrix4<float> translated;
    translated[12] = 1;
    translated[13] = 2;
    translated[14] = 3;
    translated[15] = 4;
    EXPECT_EQ(translation->getMatrix(), translated);
    EXPECT_TRUE(make<CVector2DIAttribute>()->getMatrix().isIdentity());
}

TEST(NumberListAttributesTest, EightBitColourWritesAlphaFirstHexadecimal) {
    auto color = make<CColorAttribute>();
    // The arguments are red, green, blue, alpha, while the text begins with alpha: ff, then ff, 80
    // and 00.
    color->setColor(video::SColor(255, 128, 0, 255));
    EXPECT_EQ(color->getString(), "ffff8000");
    EXPECT_EQ(color->getWideString(), L"ffff8000");
    // Upper-case digits are accepted here, unlike in binary data. The leading 80 is alpha, 128 of
    // 255, and FF is red.
    color->setString("80FF0000");
    const video::SColorf c = color->getColorf();
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.g, 0.0f);
    EXPECT_EQ(c.b, 0.0f);
    EXPECT_FLOAT_EQ(c.a, 128.0f / 255.0f);
}

TEST(NumberListAttributesTest, FloatColourPacksIntoOneWord) {
    auto color = make<CColorfAttribute>();
    color->setColorf(video::SColorf(1.0f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(color->getString(), "1, 0.5, 0, 1");
    // Each channel is scaled to a byte and cut, so 0.5 gives 127, or 7F. Blue is the top byte,
    // green the next, and red and alpha fill the lower two.
    EXPECT_EQ(color->getInt(), 0x007FFFFF);
    // The float is the numeric value of the packed word, not its bit pattern; the number fits into
    // 24 bits and is therefore exact.
    EXPECT_EQ(color->getFloat(), static_cast<float>(0x007FFFFFu));
    // Packing loses precision: green returns as 127/255, about 0.498, not as the 0.5 first stored.
    color->setInt(0x007FFFFF);
    const video::SColorf c = color->getColorf();
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 127.0f / 255.0f);
    EXPECT_EQ(c.b, 0.0f);
    EXPECT_EQ(c.a, 1.0f);
}

TEST(NumberListAttributesTest, TriangleAndQuaternionConvert) {
    auto triangle = make<CTriangleAttribute>();
    triangle->setTriangle(core::triangle3d<float>(
        core::vector3d<float>(0, 0, 0), core::vector3d<float>(1, 0, 0), core::vector3d<float>(0, 1, 0)));
    // The normal is the cross product of the edges, (1,0,0) x (0,1,0) = (0,0,1), so the order of
    // the corners decides its sign. D is 0 because the plane goes through the origin.
    const core::plane3d<float> plane = triangle->getPlane();
    EXPECT_EQ(plane.Normal, core::vector3d<float>(0, 0, 1));
    EXPECT_EQ(plane.D, 0.0f);

    auto rotation = make<CQuaternionAttribute>();
    rotation->setQuaternion(core::quaternion(0, 0, 0, 1));
    EXPECT_TRUE(rotation->getMatrix().isIdentity());
    const float half = std::sqrt(0.5f);
    rotation->setQuaternion(core::quaternion(0, 0, half, half)); // a quarter turn about z
    // With z = w = sqrt(0.5), element 0 is 1 - 2zz = 0 and element 1 is 2zw = 1. The signs of
    // elements 1 and 4 fix the direction of the turn, hence the check of both.
    const core::CMatrix4<float> turn = rotation->getMatrix();
    EXPECT_NEAR(turn[0], 0.0f, 1e-6f);
    EXPECT_NEAR(turn[1], 1.0f, 1e-6f);
    EXPECT_NEAR(turn[4], -1.0f, 1e-6f);
}

} // namespace
