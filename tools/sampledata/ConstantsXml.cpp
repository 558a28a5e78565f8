/*
 * Builds the constants XML in one pass over the rows, opening and closing namespace elements as
 * the rows' namespace changes.
 */
#include "sampledata/ConstantsXml.h"

namespace sampledata {
namespace {

// Each input character is replaced once, so a value that already reads "&lt;" comes out as
// "&amp;lt;" and parses back to the same text.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

std::string FormatConstantsXml(const std::vector<ConstantRow>& rows) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<constants>\n";
    const std::string* openSpace = nullptr;
    for (const ConstantRow& row : rows) {
        // Only the namespace of the row before is compared: rows in A, B, A give three elements,
        // the two for A not merged.
        if (!openSpace || *openSpace != row.space) {
            if (openSpace) xml += "\t</namespace>\n";
            xml += "\t<namespace local=\"" + escaped(row.space) + "\">\n";
            openSpace = &row.space;
        }
        xml += "\t\t<constant name=\"" + escaped(row.name) + "\" type=\"" + row.kind + "\" value=\"" +
               escaped(row.value) + "\"/>\n";
    }
    // With no rows nothing was opened, so nothing is closed.
    if (openSpace) xml += "\t</namespace>\n";
    return xml + "</constants>\n";
}

} // namespace sampledata
