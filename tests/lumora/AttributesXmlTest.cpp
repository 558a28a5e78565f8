/*
 * Checks that attributes written as XML read back the same, and how reader and writer behave on
 * odd, broken or very large documents. The data goes from a container through the writer into a
 * file in memory, and its bytes go through a reader into a second container. Nested groups become
 * nested contexts, so both directions depend on the current context being balanced. The long
 * documents are timed against a generous bound to catch work that grows with the square of the
 * input.
 */
#include "lumora/io/CAttributes.h"
#include "lumora/io/MemoryReadFile.h"
#include "lumora/io/XMLAttributes.h"
#include "lumora/video/NullDriver.h"
#include "lumora/xml/XMLReader.h"
#include "support/CapturingLogger.h"
#include "support/EngineDoubles.h"
#include "support/NestedText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

namespace {

using namespace lumora;
using namespace lumora::io;

// The deep and long documents below take tens of milliseconds, a second under the thread sanitizer on a
// busy machine; work that went over every level again for each level would take far longer.
constexpr auto kLinearTimeBound = std::chrono::seconds(5);

// Keeps what is written in memory.
class MemoryWriteFile : public IWriteFile {
public:
    // Reports the full count, so the writer sees each write as complete. The bytes are only
    // appended, which fits a file that refuses to seek.
    int32_t write(const void* buffer, int32_t count) override {
        bytes.append(static_cast<const char*>(buffer), static_cast<size_t>(count));
        return count;
    }
    void flush() override {}
    bool seek(int32_t, bool) override { return false; }
    int32_t getPos() const override { return static_cast<int32_t>(bytes.size()); }
    const char* getFileName() const override { return "memory.xml"; }
    const char* getFullPath() const override { return "memory.xml"; }

    // Public, so that a test can look at the output while it still holds the file.
    std::string bytes;
};

// Supplies one driver with a registered texture and the helpers for either direction. Containers
// that are to resolve textures must be given this driver, since the text of a texture is looked up
// in its manager.
class AttributesXmlTest : public ::testing::Test {
protected:
    // The test keeps the texture: one the manager alone holds leaves it.
    AttributesXmlTest() {
        // Runs after the members have been initialised, although they are declared further down,
        // so driver and texture both exist here.
        driver_->getTextureManager().registerTexture(wood_, video::EPF_R8G8B8A8, video::ETL_LINEAR,
                                                     "tex/wood.pvr");
    }

    std::string writeDocument(IAttributes* attributes) {
        // The test keeps its own reference to the file because it needs the bytes after writing.
        // They are copied while the writer is still alive, so write() must have put out the whole
        // document by itself.
        boost::intrusive_ptr<MemoryWriteFile> file(new MemoryWriteFile());
        CXMLAttributesWriter writer(new CXMLWriter(file), true);
        EXPECT_TRUE(writer.write(attributes));
        return file->bytes;
    }

    // Some callers pass a literal, whose temporary string is gone once this returns, so the reader
    // must not go back to those bytes later. The length is passed on as a signed 32-bit number.
    static boost::intrusive_ptr<IXMLReader> readerOver(const std::string& bytes) {
        return createWideXMLReader(
            createMemoryReadFile(bytes.data(), static_cast<int32_t>(bytes.size()), "doc.xml", false).get());
    }

    boost::intrusive_ptr<CAttributes> readDocument(const std::string& bytes) {
        boost::intrusive_ptr<CAttributes> attributes(new CAttributes(driver_));
        // With false the reader looks for the attributes element itself from the start of the
        // document; with true it expects to stand on it already.
        CXMLAttributesReader reader(readerOver(bytes), false);
        EXPECT_TRUE(reader.read(attributes.get()));
        return attributes;
    }

    // Declared before the texture and therefore destroyed after it.
    DriverRef driver_{new video::CNullDriver(nullptr, {320, 480})};
    boost::intrusive_ptr<video::ITexture> wood_{new testsupport::TextureDouble("wood", 2, 2)};
};

// A flat picture of one attribute. Two trees are compared as lists of these, which checks order,
// place, kind and value together.
struct SAttributeText {
    std::string context;
    std::string name;
    EAttributeType type;
    std::wstring text;
    bool operator==(const SAttributeText& o) const {
        return context == o.context && name == o.name && type == o.type && text == o.text;
    }
};

// Every attribute of the tree with its context path, kind and text, skipping the given kinds.
void collect(IAttributes* attributes, const std::string& path, std::vector<SAttributeText>& out,
             const std::vector<EAttributeType>& skipped) {
    for (int32_t i = 0; i < static_cast<int32_t>(attributes->getAttributeCount()); ++i) {
        const EAttributeType type = attributes->getAttributeType(i);
        // Skips by kind, so the source can leave out what the reader does not take in.
        if (std::find(skipped.begin(), skipped.end(), type) != skipped.end()) continue;
        std::wstring text = attributes->getAttributeAsWideString(i);
        // The wide text of a string list is empty, so its values are joined on behind it; without
        // this, lists with different contents would look equal.
        for (const std::wstring& value : attributes->getAttributeAsStringWArray(i))
            text += L"|" + value;
        out.push_back({path, attributes->getAttributeName(i), type, text});
    }
    // Entering a child moves the current context of the shared container. The pop after the
    // recursion has to undo it, or the next index would be looked up in the wrong context.
    for (int32_t i = 0; i < static_cast<int32_t>(attributes->getChildContextCount()); ++i) {
        attributes->enterChildContext(i);
        collect(attributes, path + "/" + attributes->getContextName(), out, skipped);
        attributes->popContext();
    }
}

TEST_F(AttributesXmlTest, EveryReadableKindRoundTrips) {
    boost::intrusive_ptr<CAttributes> source(new CAttributes(driver_));
    const char* const literals[] = {"off", "on", nullptr};
    source->addInt("Id", -7, false);
    source->addFloat("Scale", 0.25f, false);
    source->addString("Name", "island", false);
    source->addBool("Visible", true, false);
    source->addColor("Tint", video::SColor(255, 128, 0, 255), false);
    source->addVector2d("Offset", core::vector2d<float>(1.5f, -2), false);
    source->addVector3d("Position", core::vector3d<float>(1, 0.5f, -2), false);
    source->addVector4d("Weights", core::vector4d<float>(1, 2, 3, 4), false);
    source->addRect("Area", core::rect<int>(1, 2, 3, 4), false);
    core::CMatrix4<float> matrix;
    matrix.setTranslation(4, 5, 6);
    source->addMatrix("Transform", matrix, false);
    source->addQuaternion("Rotation", core::quaternion(0, 0, 0, 1), false);
    source->addBox3d("Bounds", core::aabbox3d<float>(-1, -2, -3, 1, 2, 3), false);
    source->addPlane("Ground", core::plane3d<float>(core::vector3d<float>(0, 1, 0), 5), false);
    source->addTriangle("Face", core::triangle3d<float>({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), false);
    source->addLine2d("Edge", core::line2d<float>({0, 0}, {1, 1}), false);
    source->addLine3d("Ray", core::line3d<float>({0, 0, 0}, {0, 0, 9}), false);
    // Fetched by file and name, the two parts that make up its text, so the reader can find the
    // same object again.
    source->addTexture("Texture", driver_->getTextureManager().getTexture("tex/wood.pvr", "wood"), false);
    source->addEnum("Mode", 1, literals, false);
    // The last value contains characters with a meaning in XML and comes back intact only if they
    // are escaped.
    source->addStringWArray("Names", WideStrings{L"a", L"b c", L"<d&>"}, false);
    source->addUserPointer("Pointer", reinterpret_cast<void*>(0x1000), false);
    source->addLight("Light", new video::CLight(), false);
    source->addVector2di("Cell", core::vector2d<int>(3, 4), false);
    source->addVector3di("Voxel", core::vector3d<int>(3, 4, 5), false);
    source->addVector4di("Quad", core::vector4d<int>(3, 4, 5, 6), false);
    source->pushContext("colors");
    source->addColorf("Ambient", video::SColorf(1, 0.5f, 0, 1), false);
    // The group is pushed inside "colors", so "Deep" gets the path /colors/group2, and two pops
    // are needed to reach the root.
    source->pushGroup(2);
    source->addInt("Deep", 3, false);
    source->popContext();
    source->popContext();
    // A group without attributes adds no entry to the compared lists, but the reader has to get
    // past it.
    source->pushContext("empty");
    source->popContext();

    const std::string document = writeDocument(source.get());
    boost::intrusive_ptr<CAttributes> copy = readDocument(document);

    // Left out on the source side only. The copy is collected without skipping, so if the reader
    // did take one of these kinds in, the lists would differ.
    const std::vector<EAttributeType> unreadable{ATTR_USERPOINTER, ATTR_LIGHT, ATTR_VECTOR2DI, ATTR_VECTOR3DI,
                                                 ATTR_VECTOR4DI};
    std::vector<SAttributeText> written, read;
    collect(source.get(), "", written, unreadable);
    collect(copy.get(), "", read, {});
    // The root has 24 attributes, five of them of skipped kinds, and the contexts add "Ambient"
    // and "Deep": 24 - 5 + 2 = 21.
    EXPECT_EQ(written.size(), 21u); // the eighteen kinds, enum, string list and one in a group
    EXPECT_TRUE(written == read);
    EXPECT_EQ(copy->getAttributeAsTexture("Texture"), source->getAttributeAsTexture("Texture"));
    EXPECT_STREQ(copy->getAttributeAsEnum("Mode"), "on");
    // The start entry shows that the call does replace the vector: the attribute is an
    // enumeration, but its list is empty after reading.
    std::vector<std::string> literalsRead{"untouched"};
    copy->getAttributeEnumLiterals("Mode", literalsRead);
    EXPECT_TRUE(literalsRead.empty()) << "the literal list is not written";
}

TEST_F(AttributesXmlTest, WriterIndentsAttributesAndGroups) {
    boost::intrusive_ptr<CAttributes> source(new CAttributes());
    source->addInt("Id", 1, false);
    source->pushContext("colors");
    source->addColorf("Ambient", video::SColorf(1, 0.5f, 0, 1), false);
    source->popContext();
    const std::string bytes = writeDocument(source.get());
    // Stops the test here if the output is too short, since the next line reads four bytes from
    // it.
    ASSERT_GE(bytes.size(), 4u);
    // FF FE 00 00 is the byte order mark of little-endian UTF-32. The cast below skips it and
    // takes four bytes per character, so it relies on a four-byte wchar_t and a little-endian
    // machine.
    ASSERT_EQ(std::memcmp(bytes.data(), "\xFF\xFE\x00\x00", 4), 0);
    const std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data() + 4), (bytes.size() - 4) / 4);
    EXPECT_NE(text.find(L"<attributes>"), std::wstring::npos);
    // One tab per level: attributes of the root have one, those inside a group have two.
    EXPECT_NE(text.find(L"\t<int name=\"Id\" value=\"1\" />"), std::wstring::npos);
    EXPECT_NE(text.find(L"\t<group name=\"colors\">"), std::wstring::npos);
    EXPECT_NE(text.find(L"\t\t<colorf name=\"Ambient\" value=\"1, 0.5, 0, 1\" />"), std::wstring::npos);
    EXPECT_NE(text.find(L"</attributes>"), std::wstring::npos);
}

TEST_F(AttributesXmlTest, StrayGroupEndIsIgnored) {
    // Three group ends come without a start, one before "A" and two after it. If they counted, "C"
    // or the group "g" would end up in the wrong place; instead the root holds "A" and "C", and
    // "g" holds "B".
    boost::intrusive_ptr<CAttributes> attributes =
        readDocument("<attributes></group><int name=\"A\" value=\"1\"/></group></group>"
                     "<group name=\"g\"><int name=\"B\" value=\"2\"/></group><int name=\"C\" value=\"3\"/>"
                     "</attributes>");
    EXPECT_EQ(attributes->getContextName(), "");
    EXPECT_EQ(attributes->getAttributeCount(), 2u);
    EXPECT_EQ(attributes->getAttributeAsInt("C"), 3);
    ASSERT_EQ(attributes->getChildContextCount(), 1u);
    attributes->enterChildContext(0);
    EXPECT_EQ(attributes->getAttributeAsInt("B"), 2);
}

TEST_F(AttributesXmlTest, StringArrayCountIsCutToTheValuesPresent) {
    struct Case {
        const char* document;
        WideStrings values;
    };
    // The count is not taken at its word, as it would otherwise decide how much is allocated. For
    // 2000000000 four entries come out, as many as the element has XML attributes: name, count,
    // value0 and value1. Entries without a value are empty, so a lone value1 keeps index 1, and a
    // negative count gives an empty list.
    const Case cases[] = {
        {"<attributes><stringwarray name=\"S\" count=\"2000000000\" value0=\"x\" value1=\"y\"/></attributes>",
         {L"x", L"y", L"", L""}},
        {"<attributes><stringwarray name=\"S\" count=\"0\"/></attributes>", {}},
        {"<attributes><stringwarray name=\"S\" count=\"-3\" value0=\"x\"/></attributes>", {}},
        {"<attributes><stringwarray name=\"S\" count=\"2\" value1=\"y\"/></attributes>", {L"", L"y"}},
    };
    for (const Case& c : cases) {
        boost::intrusive_ptr<CAttributes> attributes = readDocument(c.document);
        EXPECT_EQ(attributes->getAttributeAsStringWArray("S"), c.values) << c.document;
    }
}

TEST_F(AttributesXmlTest, UnknownElementsAreSkippedAndDuplicatesAdded) {
    boost::intrusive_ptr<CAttributes> attributes = readDocument(
        "<attributes><userPointer name=\"P\" value=\"0x10\"/><binary name=\"B\" value=\"00ab\"/>"
        "<vector2di name=\"V\" value=\"1, 2\"/><int name=\"I\" value=\"1\"/><int name=\"I\" value=\"2\"/>"
        "<enum name=\"E\"/></attributes><int name=\"After\" value=\"9\"/>");
    // The three are the two ints named "I" and the enumeration. The user pointer, binary and
    // vector2di elements are passed over without making the read fail.
    EXPECT_EQ(attributes->getAttributeCount(), 3u);
    EXPECT_EQ(attributes->getAttributeAsInt(0), 1);
    EXPECT_EQ(attributes->getAttributeAsInt(1), 2);
    // A missing value reads as empty text, not as null, which would mean that the attribute is
    // absent.
    EXPECT_STREQ(attributes->getAttributeAsEnum("E"), "");
    // Reading ends with the closing tag of the attributes element, so what follows it is not
    // picked up.
    EXPECT_FALSE(attributes->existsAttribute("After"));
}

TEST_F(AttributesXmlTest, ContextReaderWantsToStandOnItsElement) {
    boost::intrusive_ptr<CAttributes> attributes(new CAttributes());
    attributes->addInt("Old", 1, false);
    boost::intrusive_ptr<IXMLReader> xml = readerOver("<other><int name=\"A\" value=\"1\"/></other>");
    ASSERT_TRUE(xml->read());
    CXMLAttributesReader wrongPlace(xml, true);
    EXPECT_FALSE(wrongPlace.read(attributes.get()));
    // The container is emptied although the read failed, so a caller cannot count on its old
    // contents after false.
    EXPECT_EQ(attributes->getAttributeCount(), 0u);

    xml = readerOver("<node><attributes><int name=\"A\" value=\"4\"/></attributes><int name=\"B\"/></node>");
    // The first read stands on "node", the second on "attributes", where this reader has to start.
    // No white space lies between the tags that could take up a step.
    ASSERT_TRUE(xml->read());
    ASSERT_TRUE(xml->read());
    CXMLAttributesReader rightPlace(xml, true);
    EXPECT_TRUE(rightPlace.read(attributes.get()));
    EXPECT_EQ(attributes->getAttributeAsInt("A"), 4);
    // "B" follows the closing tag and belongs to the surrounding element.
    EXPECT_FALSE(attributes->existsAttribute("B"));
}

std::string nestedGroups(size_t depth) {
    return "<attributes>" +
           testsupport::nestedText(depth, "<group name=\"g\">", "</group>",
                                   "<int name=\"deep\" value=\"7\"/>") +
           "</attributes>";
}

// The groups below the current context, following the first child each time, and the "deep" value
// at the bottom; the current context stays where it was.
size_t groupDepth(IAttributes& attributes, int32_t& deepValue) {
    // A loop with a counter instead of recursion, so tens of thousands of levels do not use up the
    // stack here. The counter then gives the number of pops that lead back.
    size_t depth = 0;
    for (; attributes.getChildContextCount() > 0; ++depth)
        attributes.enterChildContext(0);
    deepValue = attributes.getAttributeAsInt("deep");
    for (size_t i = 0; i < depth; ++i)
        attributes.popContext();
    return depth;
}

TEST_F(AttributesXmlTest, FiftyThousandNestedGroupsAreReadAndReleasedButNotWritten) {
    // Has to exist before the writing below, whose message it captures.
    testsupport::CapturingLogger logger;
    const std::string document = nestedGroups(50000);
    const auto start = std::chrono::steady_clock::now();
    {
        boost::intrusive_ptr<CAttributes> attributes = readDocument(document);
        int32_t deep = 0;
        EXPECT_EQ(groupDepth(*attributes, deep), 50000u);
        EXPECT_EQ(deep, 7);
        boost::intrusive_ptr<MemoryWriteFile> file(new MemoryWriteFile());
        EXPECT_FALSE(CXMLAttributesWriter(new CXMLWriter(file), true).write(attributes.get()));
        // The depth is refused before the first byte goes out, so no half-written document is
        // left.
        EXPECT_TRUE(file->bytes.empty());
        EXPECT_TRUE(logger.contains("Attribute groups nested too deeply are not written"));
        attributes->clear();
        EXPECT_EQ(attributes->getChildContextCount(), 0u);
    }
    // The inner block has ended, so the time covers reading, walking, the refused write, clearing
    // and the release of the container.
    EXPECT_LT(std::chrono::steady_clock::now() - start, kLinearTimeBound);
}

TEST_F(AttributesXmlTest, FiftyThousandNestedGroupsGoWithTheirContainer) {
    const auto start = std::chrono::steady_clock::now();
    {
        boost::intrusive_ptr<CAttributes> attributes(new CAttributes());
        // Each push makes the new context current, so these are 50000 levels and not one context
        // entered again. They are left open on purpose: the container is released while its
        // deepest context is current.
        for (int i = 0; i < 50000; ++i)
            attributes->pushContext("g");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, kLinearTimeBound);
}

TEST_F(AttributesXmlTest, TheDeepestWrittenGroupsReadBack) {
    // 256 levels are still written, and the result has to be readable to the same depth.
    boost::intrusive_ptr<CAttributes> attributes = readDocument(nestedGroups(256));
    const std::string written = writeDocument(attributes.get());
    boost::intrusive_ptr<CAttributes> reread = readDocument(written);
    int32_t deep = 0;
    EXPECT_EQ(groupDepth(*reread, deep), 256u);
    EXPECT_EQ(deep, 7);
}

TEST_F(AttributesXmlTest, AStringArrayOfFortyThousandValuesReadsInOnePass) {
    std::string document = "<attributes><stringwarray name=\"S\" count=\"40000\"";
    WideStrings expected;
    // Written last to first, and with a decoy name the array must not take.
    document += " value01=\"decoy\"";
    // In reverse order the position in the element says nothing about the index, so values have to
    // be placed by the number in their name. Searching the element again for each index would mean
    // up to 40000 * 40000 steps.
    for (int i = 39999; i >= 0; --i)
        document += " value" + std::to_string(i) + "=\"v" + std::to_string(i) + "\"";
    document += "/></attributes>";
    for (int i = 0; i < 40000; ++i)
        expected.push_back(L"v" + std::to_wstring(i));
    // The clock starts once the document and the expected list are built, so only the reading is
    // measured.
    const auto start = std::chrono::steady_clock::now();
    boost::intrusive_ptr<CAttributes> attributes = readDocument(document);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kLinearTimeBound);
    EXPECT_EQ(attributes->getAttributeAsStringWArray("S"), expected);
}

TEST_F(AttributesXmlTest, AReaderOverAFileThatDidNotOpenAnswersFalse) {
    boost::intrusive_ptr<CAttributes> attributes(new CAttributes());
    attributes->addInt("Kept", 1, false);
    // A reader over no file fails in both modes before it clears anything, so "Kept" survives,
    // unlike the old contents when the reader stands on the wrong element.
    EXPECT_FALSE(CXMLAttributesReader(createWideXMLReader(nullptr), false).read(attributes.get()));
    EXPECT_FALSE(CXMLAttributesReader(createWideXMLReader(nullptr), true).read(attributes.get()));
    EXPECT_EQ(attributes->getAttributeAsInt("Kept"), 1);
}

} // namespace
