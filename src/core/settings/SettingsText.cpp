/*
 * Turns a map of settings into lines of text and back. Formatting escapes each key and value, so
 * the "=" and line break that structure the text cannot occur inside them. Parsing works in the
 * reverse order: split into lines, split at "=", trim, and only then unescape.
 */
#include "core/settings/SettingsText.h"

#include <sstream>
#include <vector>

namespace {

const char kBlanks[] = " \t\n\r\v\f";

// Every character the line format would lose, and its escape letter.
const struct {
    char plain;
    char letter;
} kEscapes[] = {{'\\', '\\'}, {'=', 'q'},  {'\n', 'n'}, {'\r', 'r'}, {'\t', 't'},
                {'\v', 'v'},  {'\f', 'f'}, {' ', 's'},  {'\0', '0'}};

// Stands for the empty text, which the line format cannot hold.
const char kEmptyMark[] = "\\e";

std::string escape(const std::string& text) {
    if (text.empty()) return kEmptyMark;
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Inner blanks survive the trimming; only the ends need escaping.
        const bool inner = c == ' ' && i > 0 && i + 1 < text.size();
        bool escaped = false;
        for (const auto& e : kEscapes) {
            if (e.plain != c || inner) continue;
            out += '\\';
            out += e.letter;
            escaped = true;
            break;
        }
        if (!escaped) out += c;
    }
    return out;
}

std::string unescape(const std::string& text) {
    // Compared whole, before the letters are decoded: a real text of backslash and "e" was written
    // with its backslash doubled, so the two cannot be confused.
    if (text == kEmptyMark) return {};
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has no letter to go with it and stands for itself.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char letter = text[++i];
        // A letter missing from the table yields itself, so "\z" reads as "z".
        char plain = letter;
        for (const auto& e : kEscapes)
            if (e.letter == letter) plain = e.plain;
        out += plain;
    }
    return out;
}

std::string trimmed(const std::string& text) {
    const std::string::size_type first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::vector<std::string> nonEmptyPieces(const std::string& line) {
    std::vector<std::string> pieces;
    std::istringstream in(line);
    std::string piece;
    // Empty pieces vanish: "a==b" gives "a" and "b", just as "a=b" does.
    while (std::getline(in, piece, '='))
        if (!piece.empty()) pieces.push_back(piece);
    return pieces;
}

} // namespace

std::string FormatSettingsText(const std::map<std::string, std::string>& entries) {
    std::string text;
    for (const auto& [key, value] : entries)
        text += escape(key) + " = " + escape(value) + "\n";
    return text;
}

void ParseSettingsText(const std::string& text, std::map<std::string, std::string>& entries) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::vector<std::string> pieces = nonEmptyPieces(line);
        // "a=b=c" gives three pieces and "a=" gives one; both lines are skipped.
        if (pieces.size() != 2) continue;
        const std::string key = trimmed(pieces[0]);
        const std::string value = trimmed(pieces[1]);
        // Unescaping after the trim keeps blanks that were written as escapes.
        if (!key.empty() && !value.empty()) entries[unescape(key)] = unescape(value);
    }
}
