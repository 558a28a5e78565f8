/*
 * Turns an attribute container into XML and back. The writer walks the container's contexts twice,
 * first to measure their depth and then to write, emitting one element per attribute and a group
 * element around each named context. The reader goes through the nodes in order, pushing a context
 * at a group's start and popping it at its end, and picks the adding method from the element's
 * name. Both sides move the container's own current context as they go, so the container must not
 * be used for anything else meanwhile.
 */
#include "lumora/io/XMLAttributes.h"

#include "lumora/core/Printer.h"
#include "lumora/core/TextWidth.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

namespace lumora {
namespace io {
namespace {

const wchar_t* const kDefaultElementName = L"attributes";
const wchar_t* const kGroupElement = L"group";
// Contexts nested deeper are not written: each level indents its lines one tab further.
constexpr size_t kMaxContextNesting = 256;

std::wstring numbered(const wchar_t* prefix, int32_t number) {
    return prefix + std::to_wstring(number);
}

// The kinds read back from their text form, and the container operation that adds each.
using AddFromText = void (IAttributes::*)(const char*, const wchar_t*, bool);

struct SKindReader {
    const wchar_t* kindName;
    AddFromText add;
};

// Enumerations and string arrays are not in this table, because their adding methods take other
// arguments; readElement handles them before it searches here.
const SKindReader kKindReaders[] = {
    {L"int", &IAttributes::addIntFromText},           {L"float", &IAttributes::addFloatFromText},
    {L"string", &IAttributes::addWideString},         {L"bool", &IAttributes::addBoolFromText},
    {L"color", &IAttributes::addColorFromText},       {L"colorf", &IAttributes::addColorfFromText},
    {L"vector2d", &IAttributes::addVector2dFromText}, {L"vector3d", &IAttributes::addVector3dFromText},
    {L"vector4d", &IAttributes::addVector4dFromText}, {L"rect", &IAttributes::addRectFromText},
    {L"matrix", &IAttributes::addMatrixFromText},     {L"quaternion", &IAttributes::addQuaternionFromText},
    {L"box3d", &IAttributes::addBox3dFromText},       {L"plane", &IAttributes::addPlaneFromText},
    {L"triangle", &IAttributes::addTriangleFromText}, {L"line2d", &IAttributes::addLine2dFromText},
    {L"line3d", &IAttributes::addLine3dFromText},     {L"texture", &IAttributes::addTextureFromText},
};

// A null never matches, not even another null, so a node without a name equals no element.
bool sameText(const wchar_t* a, const wchar_t* b) {
    return a && b && std::wcscmp(a, b) == 0;
}

// k for an attribute named "value" and k in decimal without leading zeros; -1 for any other name.
int32_t valueNumber(const wchar_t* name) {
    static const wchar_t kPrefix[] = L"value";
    constexpr size_t kPrefixLength = sizeof(kPrefix) / sizeof(kPrefix[0]) - 1;
    if (!name || std::wcsncmp(name, kPrefix, kPrefixLength) != 0) return -1;
    const wchar_t* digits = name + kPrefixLength;
    // A leading zero is accepted only as the whole number, so each index has one spelling:
    // "value0" gives 0, while "value01" gives -1.
    if (*digits == L'0') return digits[1] == 0 ? 0 : -1;
    int64_t number = 0;
    for (const wchar_t* d = digits; *d; ++d) {
        if (*d < L'0' || *d > L'9') return -1;
        number = number * 10 + (*d - L'0');
        // Testing after each digit keeps the 64-bit number from overflowing however long the name
        // is; "value2147483648" is turned down here.
        if (number > INT32_MAX) return -1;
    }
    // The bare name "value" has no digits and would otherwise pass as 0.
    return *digits ? static_cast<int32_t>(number) : -1;
}

} // namespace

// The element name is kept as a pointer, not copied, so the caller's text must outlive the writer.
CXMLAttributesWriter::CXMLAttributesWriter(const boost::intrusive_ptr<CXMLWriter>& writer, bool writeHeader,
                                           const wchar_t* elementName)
    : writer_(writer), writeHeader_(writeHeader),
      elementName_(elementName ? elementName : kDefaultElementName) {}

bool CXMLAttributesWriter::write(IAttributes* attributes) {
    size_t deepest = 0;
    // This walk only measures, so a refusal comes before the first byte of output. The starting
    // context has depth 0: a depth of 256 is still written, 257 is not.
    walkContexts(
        attributes, [&deepest](size_t depth) { deepest = std::max(deepest, depth); }, [] {});
    if (deepest > kMaxContextNesting) {
        os::Printer::log("Attribute groups nested too deeply are not written", ELL_ERROR);
        return false;
    }
    if (writeHeader_) writer_->writeXMLHeader();
    writer_->writeElement(elementName_, false);
    writer_->writeLineBreak();
    walkContexts(
        attributes, [this, attributes](size_t) { openContext(attributes); },
        [this, attributes] { closeContext(attributes); });
    writer_->writeClosingTag(elementName_);
    writer_->writeLineBreak();
    return true;
}

void CXMLAttributesWriter::openContext(IAttributes* attributes) {
    // A context without a name gets no group element, and its attributes go straight into the
    // enclosing element. closeContext makes the same test, and the two must agree or the tags no
    // longer pair up.
    if (!attributes->getContextName().empty()) {
        const std::wstring name = core::widen(attributes->getContextName().c_str());
        writer_->writeElement(kGroupElement, false, L"name", name.c_str());
        writer_->writeLineBreak();
    }
    for (int32_t i = 0; i < static_cast<int32_t>(attributes->getAttributeCount()); ++i) {
        const std::wstring name = core::widen(attributes->getAttributeName(i));
        const wchar_t* kind = attributes->getAttributeTypeName(i);
        if (attributes->getAttributeType(i) == ATTR_STRINGWARRAY) {
            const WideStrings strings = attributes->getAttributeAsStringWArray(i);
            // Names and values run in parallel, one value for each name. The strings "a" and "b"
            // become count="2" value0="a" value1="b", the form readStringArray expects.
            std::vector<std::wstring> names{L"name", L"count"};
            std::vector<std::wstring> values{name, std::to_wstring(strings.size())};
            for (size_t k = 0; k < strings.size(); ++k) {
                names.push_back(numbered(L"value", static_cast<int32_t>(k)));
                values.push_back(strings[k]);
            }
            writer_->writeElement(kind, true, names, values);
        } else {
            const std::wstring value = attributes->getAttributeAsWideString(i);
            writer_->writeElement(kind, true, L"name", name.c_str(), L"value", value.c_str());
        }
        writer_->writeLineBreak();
    }
}

void CXMLAttributesWriter::closeContext(IAttributes* attributes) {
    if (attributes->getContextName().empty()) return;
    writer_->writeClosingTag(kGroupElement);
    writer_->writeLineBreak();
}

// The vector is the stack of open contexts, and its size less one is the depth. For a root with
// children A and B, where A holds A1, the calls are: open root, A, A1; close A1, A; open B; close
// B, root. The callbacks must leave the container's current context as they found it.
template <class Open, class Close>
void CXMLAttributesWriter::walkContexts(IAttributes* attributes, Open open, Close close) {
    // Depth first without recursion: for each open context, the index of the next child to visit.
    std::vector<int32_t> nextChild{0};
    open(nextChild.size() - 1);
    while (!nextChild.empty()) {
        const int32_t child = nextChild.back();
        if (child < static_cast<int32_t>(attributes->getChildContextCount())) {
            // The parent's index moves on before the push, since afterwards back() is the child's
            // own entry.
            ++nextChild.back();
            attributes->enterChildContext(child);
            nextChild.push_back(0);
            open(nextChild.size() - 1);
            continue;
        }
        // close runs before popContext so that it still sees the context being left. The starting
        // context is closed but not popped, which leaves the container where the walk found it.
        close();
        nextChild.pop_back();
        if (!nextChild.empty()) attributes->popContext();
    }
}

CXMLAttributesReader::CXMLAttributesReader(const boost::intrusive_ptr<IXMLReader>& reader, bool isContext,
                                           const wchar_t* elementName)
    : reader_(reader), isContext_(isContext), elementName_(elementName ? elementName : kDefaultElementName) {}

bool CXMLAttributesReader::read(IAttributes* attributes) {
    if (!reader_ || !attributes) return false;
    // The container is emptied before the element is checked, so a false for the wrong element
    // leaves it empty, while a missing reader leaves it untouched.
    attributes->clear();
    if (isContext_ && !sameText(reader_->getNodeName(), elementName_)) return false;
    // Without isContext the loop also meets the opening elementName tag; with the default name it
    // matches no kind and is passed over. Input that ends before the closing tag still gives true,
    // with what was read so far.
    while (reader_->read()) {
        const EXML_NODE type = reader_->getNodeType();
        if (type == XML_NODE_ELEMENT) {
            readElement(attributes);
        } else if (type == XML_NODE_ELEMENT_END) {
            if (sameText(reader_->getNodeName(), elementName_)) break;
            if (sameText(reader_->getNodeName(), kGroupElement)) attributes->popContext();
        }
    }
    return true;
}

void CXMLAttributesReader::readElement(IAttributes* attributes) {
    const wchar_t* element = reader_->getNodeName();
    const std::string name = core::narrow(reader_->getAttributeValue(L"name"));
    if (sameText(element, kGroupElement)) {
        attributes->pushContext(name.c_str());
        return;
    }
    if (sameText(element, L"enum")) {
        const std::string value = core::narrow(reader_->getAttributeValueOrEmpty(L"value"));
        // An enumeration is added by its text alone, with no list of literals.
        attributes->addEnum(name.c_str(), value.c_str(), nullptr, false);
        return;
    }
    if (sameText(element, L"stringwarray")) {
        readStringArray(attributes, name.c_str());
        return;
    }
    for (const SKindReader& kind : kKindReaders) {
        if (sameText(element, kind.kindName)) {
            (attributes->*kind.add)(name.c_str(), reader_->getAttributeValueOrEmpty(L"value"), false);
            return;
        }
    }
}

void CXMLAttributesReader::readStringArray(IAttributes* attributes, const char* name) {
    // The count comes from the file: never more strings than the element has attributes. Value k is
    // the first attribute named "value" and k written as the writer writes it, found in one pass.
    int32_t count = reader_->getAttributeValueAsInt(L"count");
    const int32_t held = reader_->getAttributeCount();
    // An element with name, count, value0 and value1 holds 4 attributes, so a count of 1000 is cut
    // to 4; strings 2 and 3 then stay empty.
    if (count > held) count = held;
    // A negative count must become 0 before the cast to size_t, which would turn it into a huge
    // size.
    if (count < 0) count = 0;
    WideStrings values(static_cast<size_t>(count));
    std::vector<bool> found(static_cast<size_t>(count), false);
    for (int32_t i = 0; i < held; ++i) {
        const int32_t k = valueNumber(reader_->getAttributeName(i));
        // Skips other attributes such as name and count, numbers past the end, and repeats, so the
        // first of two equal names wins.
        if (k < 0 || k >= count || found[static_cast<size_t>(k)]) continue;
        found[static_cast<size_t>(k)] = true;
        values[static_cast<size_t>(k)] = reader_->getAttributeValue(i);
    }
    attributes->addStringWArray(name, values, false);
}

} // namespace io
} // namespace lumora
