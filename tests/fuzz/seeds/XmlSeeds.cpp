// Seeds of the XML readers: the engine's pull reader, TinyXML behind the access layer, slim, and
// attribute containers in their XML form.
#include "SeedFolders.h"

#include "MemoryWriteFile.h"
#include "lumora/io/CAttributes.h"
#include "lumora/io/XMLAttributes.h"
#include "support/NestedText.h"
#include "support/XmlEncoder.h"

namespace fuzzseeds {
namespace {

using testsupport::nestedText;
using testsupport::XmlEncoding;

// Every character is ASCII, so each encoding can carry the same markup. It mixes both quote
// styles, tabs and both line endings, and puts tag-like text inside a comment and a CDATA block.
// The text node reads "a&b <c> AB tail" once its references are resolved.
const char kMarkup[] = "<?xml version=\"1.0\"?>\n<scene name=\"isle\" q='say \"hi\"'>\n"
                       "\t<node id=\"7\" pos=\"1.5, 2\"/>\n  <!-- a <b> note -->\n<![CDATA[raw <d> & more]]>"
                       "<text>a&amp;b &lt;c&gt; &#65;&#x42; tail</text>\r\n<leaf />\n</scene>\n";

void writePullReaderSeeds(const SeedFolders& folders) {
    const struct {
        const char* name;
        XmlEncoding encoding;
    } encodings[] = {{"plain.xml", XmlEncoding::Plain},     {"utf8-mark.xml", XmlEncoding::Utf8WithMark},
                     {"utf16le.xml", XmlEncoding::Utf16LE}, {"utf16be.xml", XmlEncoding::Utf16BE},
                     {"utf32le.xml", XmlEncoding::Utf32LE}, {"utf32be.xml", XmlEncoding::Utf32BE}};
    for (const auto& encoding : encodings)
        folders.seed("xml_reader", encoding.name,
                     testsupport::encodeXmlText(std::string(kMarkup), encoding.encoding));
    // A UTF-32 mark, "<" and the first byte of "A".
    folders.regression("xml_reader", "utf32-cut-inside-a-character",
                       std::string("\xFF\xFE\x00\x00\x3C\x00\x00\x00\x41", 9));
    // In big-endian UTF-16 "b" is the bytes 00 62, so dropping the last byte leaves half a
    // character after an open "<".
    const std::string utf16 = testsupport::encodeXmlText(std::string("<a/><b"), XmlEncoding::Utf16BE);
    folders.regression("xml_reader", "utf16-cut-inside-a-character", utf16.substr(0, utf16.size() - 1));
}

void writeTinyXmlSeeds(const SeedFolders& folders) {
    folders.seed("tinyxml", "constants.xml",
                 "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<constants>\n <namespace local=\"game\">\n"
                 "  <constant name=\"speed\" type=\"float\" value=\"1.5\"/>\n"
                 "  <constant name=\"lives\" type=\"int\" value=\"3\"/>\n"
                 "  <constant name=\"title\" type=\"string\" value=\"Isle &amp; Sea\"/>\n"
                 " </namespace>\n</constants>\n");
    // Loose forms in one document: a UTF-8 mark, an attribute without quotes, a two-byte character
    // in a value, and a space before the ">" of an end tag.
    folders.seed("tinyxml", "kinds.xml",
                 "\xEF\xBB\xBF<?xml version='1.0' standalone='yes'?><!DOCTYPE d><d a=b c='\xC3\xA9'>"
                 "<!-- note --><![CDATA[<raw>]]>text &#x41;&#66;<e/><f></f ></d>");
    // The declared encoding matters here: 0xE9 is a whole letter in ISO-8859-1, but in UTF-8 it
    // starts a three-byte character and would take the "</" behind it.
    folders.seed("tinyxml", "legacy.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>caf\xE9</r>");
    // Parsing, walking or freeing such a tree by recursion would take a stack frame or more for
    // each of the 50000 levels.
    folders.regression("tinyxml", "fifty-thousand-deep", nestedText(50000, "<a>", "</a>"));
    // In UTF-8 each "\xE0" takes the "</" behind it, so every <a> stays open.
    folders.regression("tinyxml", "swallowed-end-tags",
                       "<?xml version=\"1.0\"?>" + nestedText(300, "<a>\xE0</a>", ""));
    // 0xF0 announces a character of four bytes, and the text ends after the first.
    folders.regression("tinyxml", "lead-byte-at-the-end", "<a>\xF0");
    // A character reference is checked only from its last 'x' to the first ';': it passes over "</s>".
    folders.regression("tinyxml", "reference-over-an-end-tag",
                       "<s>&#x</s>x;" + nestedText(300, "<f>", "</f>") + "</s>");
}

void writeSlimSeeds(const SeedFolders& folders) {
    // With CRLF line ends and a tab, the white space between tags includes carriage returns.
    folders.seed("slim_xml", "four-lines.xml",
                 "<?xml version=\"1.0\"?>\r\n<root>\r\n\t<child a=\"1\"/>\r\n</root>\r\n");
    folders.seed("slim_xml", "toc.xml",
                 "<ToC><!--saves--><save key=\"key1\" date='1600000000' owner=\"x\">debug</save>"
                 "<save key=\"key2\"/></ToC>");
    folders.regression("slim_xml", "fifty-thousand-deep", nestedText(50000, "<n>", "</n>"));
}

// Gives the container's XML form as the engine's own writer makes it. The attributes writer is a
// temporary that is gone by the end of its statement, so whatever it writes up to its destruction
// is in the file before the bytes are copied out.
std::string writtenAttributes(lumora::io::IAttributes& attributes) {
    boost::intrusive_ptr<lumoratest::MemoryWriteFile> file(new lumoratest::MemoryWriteFile());
    lumora::io::CXMLAttributesWriter(new lumora::io::CXMLWriter(file), true).write(&attributes);
    return file->bytes;
}

void writeAttributeSeeds(const SeedFolders& folders) {
    boost::intrusive_ptr<lumora::io::CAttributes> attributes(new lumora::io::CAttributes());
    attributes->addInt("Id", 7, false);
    attributes->addFloat("Scale", 1.5f, false);
    attributes->addString("Name", "isle", false);
    attributes->addBool("Visible", true, false);
    // The last string is empty, so an array entry without text is covered too.
    attributes->addStringWArray("Lines", {L"one", L"two", L""}, false);
    attributes->addEnum("Mode", "box", nullptr, false);
    attributes->pushContext("colors");
    attributes->addColorf("Ambient", lumora::video::SColorf(1, 0.5f, 0, 1), false);
    attributes->addVector3d("Up", lumora::core::vector3df(0, 1, 0), false);
    // The "colors" group is still open, so "inner" is nested within it and not beside it.
    attributes->pushContext("inner");
    attributes->addMatrix("World", lumora::core::matrix4(), false);
    folders.seed("attributes_xml", "kinds-and-groups.xml", writtenAttributes(*attributes));
    folders.regression(
        "attributes_xml", "fifty-thousand-groups",
        "<attributes>" +
            nestedText(50000, "<group name=\"g\">", "</group>", "<int name=\"deep\" value=\"7\"/>") +
            "</attributes>");
    std::string strings = "<attributes><stringwarray name=\"S\" count=\"40000\"";
    // The values run downwards, value39999 first and value0 last, and match the stated count. A
    // reader that looks up value0, value1 and so on by scanning from the front would make about
    // 800 million comparisons.
    for (int i = 39999; i >= 0; --i)
        strings += " value" + std::to_string(i) + "=\"v\"";
    folders.regression("attributes_xml", "forty-thousand-strings", strings + "/></attributes>");
}

} // namespace

// The helpers share no state; seeds for a further XML reader need a helper of their own and a call
// here.
void writeXmlSeeds(const SeedFolders& folders) {
    writePullReaderSeeds(folders);
    writeTinyXmlSeeds(folders);
    writeSlimSeeds(folders);
    writeAttributeSeeds(folders);
}

} // namespace fuzzseeds
