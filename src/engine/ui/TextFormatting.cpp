/*
 * Prepares strings for Flash HTML text fields, either by turning style codes into font tags or by
 * escaping markup characters. Escaping leaves backslashes alone, so text that needs both must be
 * escaped first; the other order would escape the font tags as well.
 */
#include "engine/ui/TextFormatting.h"

#include "core/constants/ConstantsTable.h"

namespace {

constexpr char kStyleEscape = '\\';
constexpr char kCloseStyle = '0';
constexpr size_t kCodeLength = 2;
const char* const kCloseTag = "</font>";

// Style 1 reads the first constant and style 3 the one two places on, so the nine sizes, and
// likewise the nine colours, must be consecutive in ConstantId.
std::string constantText(ConstantId first, int style) {
    return ConstantsTable::GetInstance().Get(ConstantId(size_t(first) + size_t(style - 1))).GetString();
}

std::string openTag(int style) {
    return "<font size=\"" + constantText(ConstantId::StyleSize1, style) + "\" color=\"" +
           constantText(ConstantId::StyleColour1, style) + "\">";
}

} // namespace

void FormatHtmlFontTags(std::string& text) {
    bool runOpen = false;
    size_t at = text.find(kStyleEscape);
    while (at != std::string::npos) {
        // A backslash at the very end gets a null code, which matches neither branch and stays in
        // the text.
        const char code = at + 1 < text.size() ? text[at + 1] : '\0';
        if (code > kCloseStyle && code <= '9') {
            const std::string tag = (runOpen ? kCloseTag : "") + openTag(code - kCloseStyle);
            text.replace(at, kCodeLength, tag);
            at += tag.size(); // a backslash in a style's constants is not a code
            runOpen = true;
        } else if (code == kCloseStyle) {
            // A closing code with no open run is simply removed.
            const std::string tag = runOpen ? kCloseTag : "";
            text.replace(at, kCodeLength, tag);
            at += tag.size();
            runOpen = false;
        } else {
            ++at;
        }
        at = text.find(kStyleEscape, at);
    }
    if (runOpen) text += kCloseTag;
}

std::string EscapeHtmlText(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // Only source characters are examined, so the ampersands of added entities are not escaped
        // again.
        if (c == '&')
            escaped += "&amp;";
        else if (c == '<')
            escaped += "&lt;";
        else if (c == '>')
            escaped += "&gt;";
        else
            escaped += c;
    }
    return escaped;
}
