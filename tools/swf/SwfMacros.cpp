/*
 * Expands the define, use and include lines of a movie's readable form and reads source files. One
 * Expander walks the text line by line: it stores the lines of a definition, and feeds the body of
 * a use or the text of an included file back through the same walk one level deeper. The levels
 * share the output and the table of definitions, so a definition must be read before its use, and
 * one from an included file is known to the includer afterwards. The first failure sets the error
 * and ends each level with false, which can leave lines already written in the output.
 */
#include "swf/SwfMacros.h"

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace swf {

namespace {

// Stops a definition that uses itself: from the source, uses at depths 0 to 15 pass and the next
// one fails. Includes add to the depth too.
constexpr int kDeepestUse = 16;

// Lines are kept as written, with their "$" marks, and are only looked into when used. A wrong
// parameter name in a definition that is never used therefore goes unnoticed.
struct Definition {
    std::vector<std::string> parameters;
    std::vector<std::string> lines;
};

class Expander {
public:
    // Keeps both pointers without owning them or checking for null; they must outlive the
    // expander.
    Expander(std::string folder, std::string* out, std::string* error)
        : folder_(std::move(folder)), out_(out), error_(error) {}

    bool expand(const std::string& text, const std::string& where, int depth) {
        std::istringstream lines(text);
        std::string line;
        // Counts within the text at hand, so an error inside a used definition gives that
        // definition's name and the line in its body.
        int number = 0;
        while (std::getline(lines, line)) {
            ++number;
            const std::string here = where + " line " + std::to_string(number);
            // Tested before anything else, so directives inside a definition are stored, not
            // obeyed. A define there opens nothing, and the first enddefine closes the outer one.
            if (defining_) {
                if (firstWord(line) == "enddefine") {
                    defining_ = false;
                } else {
                    definitions_[definingName_].lines.push_back(line);
                }
                continue;
            }
            const std::string first = firstWord(line);
            // Other lines, blank ones included, pass through untouched and are never split, so an
            // odd quote in them does no harm here.
            if (first != "define" && first != "use" && first != "include" && first != "enddefine") {
                *out_ += line + "\n";
                continue;
            }
            std::vector<std::string> words;
            if (!split(line, &words, here) || !directive(words, here, depth)) return false;
        }
        return true;
    }

    // Asked at the end of the source and of each included file, so a definition left open in a
    // file cannot swallow the lines of its includer.
    bool finished() {
        if (defining_) return fail("the definition " + definingName_ + " is not closed");
        return true;
    }

private:
    static std::string firstWord(const std::string& line) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        return word;
    }

    bool fail(const std::string& why) {
        *error_ = why;
        return false;
    }

    // Words and quoted texts.
    bool split(const std::string& line, std::vector<std::string>* words, const std::string& here) {
        size_t i = 0;
        while (i < line.size()) {
            if (std::isspace(static_cast<unsigned char>(line[i]))) {
                ++i;
                continue;
            }
            if (line[i] == '"') {
                // A quoted text runs to the next quote and has no escapes; two quotes in a row
                // give an empty word.
                const size_t end = line.find('"', i + 1);
                if (end == std::string::npos) return fail(here + ": a quoted text is not closed");
                words->push_back(line.substr(i + 1, end - i - 1));
                i = end + 1;
                continue;
            }
            // A quote within a word is an ordinary character: name="a b" splits into two words at
            // the blank.
            size_t end = i;
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])))
                ++end;
            words->push_back(line.substr(i, end - i));
            i = end;
        }
        return true;
    }

    // The words are never empty, since expand calls this only for a line that starts with one of
    // the four directives.
    bool directive(const std::vector<std::string>& words, const std::string& here, int depth) {
        const std::string& name = words[0];
        if (name == "enddefine") return fail(here + ": enddefine without define");
        if (name == "define") {
            if (words.size() < 2) return fail(here + ": define needs a name");
            // This also refuses a second include of a file that holds definitions.
            if (definitions_.count(words[1])) return fail(here + ": " + words[1] + " is defined twice");
            defining_ = true;
            definingName_ = words[1];
            definitions_[words[1]].parameters.assign(words.begin() + 2, words.end());
            return true;
        }
        if (name == "include") {
            if (words.size() != 2) return fail(here + ": include names one file");
            if (folder_.empty()) return fail(here + ": include needs the source's folder");
            std::string text;
            // The folder is the same at each level, so a file named by an included file is not
            // looked up next to that file.
            const std::string path = folder_ + "/" + words[1];
            if (!readSwfSource(path, &text, error_)) return false;
            return expand(text, words[1], depth + 1) && finished();
        }
        // use
        if (words.size() < 2) return fail(here + ": use needs a name");
        const auto found = definitions_.find(words[1]);
        if (found == definitions_.end()) return fail(here + ": " + words[1] + " is not defined");
        const Definition& definition = found->second;
        // The subtraction cannot wrap, as fewer than two words were refused above.
        if (words.size() - 2 != definition.parameters.size())
            return fail(here + ": " + words[1] + " takes " + std::to_string(definition.parameters.size()) +
                        " arguments");
        if (depth >= kDeepestUse) return fail(here + ": uses nested too deep");
        // The body is complete before it is expanded, so the nested walk may add definitions
        // without disturbing this loop.
        std::string body;
        for (const std::string& line : definition.lines) {
            std::string replaced;
            if (!substitute(line, definition, words, &replaced, here)) return false;
            body += replaced + "\n";
        }
        return expand(body, words[1], depth + 1);
    }

    bool substitute(const std::string& line, const Definition& definition,
                    const std::vector<std::string>& words, std::string* out, const std::string& here) {
        // With a parameter id, the line "shape $id $$" used with 7 becomes "shape 7 $". Text put
        // in is not searched for "$" again in this pass. It also comes without its quotes, so a
        // nested use must write "$id" in quotes to keep an argument with blanks in one piece.
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] != '$') {
                out->push_back(line[i]);
                continue;
            }
            if (i + 1 < line.size() && line[i + 1] == '$') {
                out->push_back('$');
                ++i;
                continue;
            }
            // Takes the longest run of letters, digits and underscores, so "$id2" asks for id2 and
            // never for id.
            size_t end = i + 1;
            while (end < line.size() &&
                   (std::isalnum(static_cast<unsigned char>(line[end])) || line[end] == '_'))
                ++end;
            const std::string parameter = line.substr(i + 1, end - i - 1);
            size_t index = 0;
            while (index < definition.parameters.size() && definition.parameters[index] != parameter)
                ++index;
            if (index == definition.parameters.size())
                return fail(here + ": " + words[1] + " has no parameter $" + parameter);
            *out += words[index + 2];
            i = end - 1;
        }
        return true;
    }

    std::string folder_;
    std::string* out_;
    std::string* error_;
    std::map<std::string, Definition> definitions_;
    // Belongs to the expander and not to one walk, because finished looks at it after the walk has
    // returned.
    bool defining_ = false;
    std::string definingName_;
};

} // namespace

bool expandSwfMacros(const std::string& text, const std::string& folder, std::string* out,
                     std::string* error) {
    // Must not be the same string as the text, which would be emptied before it is read.
    out->clear();
    Expander expander(folder, out, error);
    return expander.expand(text, "the source", 0) && expander.finished();
}

bool readSwfSource(const std::string& path, std::string* text, std::string* error) {
    // Binary mode keeps the bytes as stored. A carriage return at a line's end stays in the line
    // and counts as a blank when words are split.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot open " + path;
        return false;
    }
    std::ostringstream read;
    read << in.rdbuf();
    *text = read.str();
    return true;
}

} // namespace swf
