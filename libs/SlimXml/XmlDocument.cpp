/*
 * Turns XML text into a tree of nodes and writes a tree back out. The public load functions lead
 * to load, which drops the old children, screens the bytes and passes the accepted buffer to
 * parse; parse walks the tags while tracking the current open element and its depth. Parsed texts
 * point into that buffer, so the nodes and the buffer are released together. Saving walks the tree
 * with an explicit stack, so nesting uses no call stack.
 */
#include "SlimXml/XmlDocument.h"

#include "SlimXml/Check.h"
#include "SlimXml/TextScan.h"
#include "twf/log/Log.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace slim {
namespace {

// Reads two bytes without checking for them, so the caller must have ruled out shorter input; load
// does.
bool startsWithByteOrderMark(const unsigned char* bytes, size_t size) {
    return (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) ||
           (bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF);
}

// Writes a leaf completely but only the opening tag of an element with children; writeChildren
// adds the closing tag later. Text content is written only when there are no children.
void writeTag(const XmlNode& node, size_t depth, std::string& out) {
    out.append(depth, '\t');
    if (node.type == COMMENT) {
        out.append("<!--").append(node.name).append("-->\r\n");
        return;
    }
    out.append("<").append(node.name);
    for (const XmlAttribute* attribute : node.attributes)
        out.append(" ").append(attribute->name).append("=\"").append(attribute->value).append("\"");
    if (!node.children.empty())
        out.append(">\r\n");
    else if (node.value[0] != '\0')
        out.append(">").append(node.value).append("</").append(node.name).append(">\r\n");
    else
        out.append("/>\r\n");
}

// The children of the root with tab indents, without recursion; false for a tree nested too deeply.
bool writeChildren(const XmlNode& root, std::string& out) {
    struct Open {
        const XmlNode* node;
        NodeList::const_iterator next;
    };
    // The root's frame sits at the bottom, so open.size() - 1 is the indent: 0 for the root's
    // children, 1 for theirs.
    std::vector<Open> open{{&root, root.children.begin()}};
    while (!open.empty()) {
        Open& top = open.back();
        if (top.next == top.node->children.end()) {
            // Copied out because pop_back ends the life of the frame that `top` refers to.
            const XmlNode* finished = top.node;
            open.pop_back();
            if (!open.empty())
                out.append(open.size() - 1, '\t').append("</").append(finished->name).append(">\r\n");
            continue;
        }
        // The iterator advances before the push below, which may move the frames; `node` refers to
        // the tree itself and is unaffected.
        const XmlNode& node = **top.next++;
        writeTag(node, open.size() - 1, out);
        if (node.type == COMMENT || node.children.empty()) continue;
        // The root's frame counts as well, so an element at level 256 can be written as a leaf but
        // not with children.
        if (open.size() >= size_t(XmlDocument::kMaxNesting)) return false;
        open.push_back(Open{&node, node.children.begin()});
    }
    return true;
}

} // namespace

XmlDocument::XmlDocument() : XmlNode(DOCUMENT, nullptr), buffer(nullptr) {}

// The base destructor deletes the nodes after this. Their texts in the buffer are marked unowned,
// so it neither reads nor frees them.
XmlDocument::~XmlDocument() {
    delete[] buffer;
}

bool XmlDocument::loadFromFile(const char* filename) {
    SLIM_CHECK(filename, "filename != NULL");
    std::ifstream file(filename, std::ios::binary);
    if (!file) {
        clear();
        return false;
    }
    const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return loadFromCopy(content.data(), content.size());
}

bool XmlDocument::loadFromCopy(const char* bytes, size_t size) {
    char* data = new char[size];
    if (size) std::memcpy(data, bytes, size);
    if (load(data, size, true)) return true;
    clear();
    return false;
}

void XmlDocument::clear() {
    clearChild();
    delete[] buffer;
    buffer = nullptr;
}

bool XmlDocument::loadFromMemory(char* data, size_t size) {
    return load(data, size, false);
}

bool XmlDocument::load(char* data, size_t size, bool owned) {
    clear();
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    // The size test must come first, since the byte-order check reads the first two bytes.
    if (!data || size <= 2 || startsWithByteOrderMark(bytes, size) || isUtf8(bytes, size)) {
        if (owned) delete[] data;
        return false;
    }
    // Stored before parsing, so that after a failed parse clear can still release it.
    buffer = data;
    return parse(data, size);
}

bool XmlDocument::parse(char* data, size_t size) {
    char* const end = data + size;
    char* cursor = data;
    char* previousEnd = data;
    XmlNode* current = this;
    int depth = 0;
    Tag tag;
    while (nextTag(cursor, end, tag)) {
        SLIM_CHECK(current, "currentNode != NULL");
        switch (tag.begin[0]) {
        case '!': {
            if (tag.length < 5) return false;
            // For "<!--hi-->" the tag is "!--hi--", length 7: the zero goes to index 5 and the
            // text starts at index 3.
            tag.begin[tag.length - 2] = '\0';
            current->addChild(nullptr, COMMENT)->name = tag.begin + 3;
            break;
        }
        case '?':
            break;
        case '/':
            if (depth == 0) return false;
            // Only an element without children gets a value. In "<a>hi</a>" previousEnd stands
            // after "<a>" and the zero replaces the "<" of the closing tag, leaving "hi".
            if (current->type == ELEMENT && current->children.empty()) {
                *tag.open = '\0';
                current->value = previousEnd;
            }
            current = current->parent;
            --depth;
            SLIM_CHECK(depth >= 0, "depth >= 0");
            break;
        default: {
            // Tested before the node is added, so at the limit a self-closing element is refused
            // too.
            if (depth == kMaxNesting)
                return twf::logAndReturn(false, twf::kStandardError, twf::LogSeverity::Error,
                                         "slim: elements nested too deeply\n");
            XmlNode* element = current->addChild(nullptr, ELEMENT);
            if (parseElementTag(*element, tag)) {
                current = element;
                ++depth;
            }
        }
        }
        previousEnd = cursor;
    }
    // The tags ran out while an element was still open.
    if (depth != 0) return false;
    SLIM_CHECK(current == this, "currentNode == this");
    return true;
}

std::string XmlDocument::save(int encoding) const {
    std::string out = "<?xml version=\"1.0\"?>\r\n";
    if (writeChildren(*this, out)) return out;
    twf::log(twf::kStandardError, twf::LogSeverity::Error, "slim: a tree nested too deeply is not written\n");
    return std::string();
}

} // namespace slim
