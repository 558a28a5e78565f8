// The readable form of a movie that make_swf and the tests write: one tag a line.
//
//   movie version=10 width=480 height=320 rate=30 frames=1 compressed=1   (first, all optional)
//   showframe | end | label NAME | background R G B
//   export ID NAME | import URL ID NAME | symbol ID NAME
//   shape ID XMIN YMIN XMAX YMAX                (pixels)
//   place DEPTH ID [X Y] | move DEPTH X Y | remove DEPTH
//   lossless2 ID WIDTH HEIGHT HEX               (format 5, four bytes a pixel: alpha, red, green, blue)
//   bitmap ID WIDTH HEIGHT HEX                  (the player's tag 200, deflated)
//   sprite ID FRAMES ... endsprite
//   action HEX | tag CODE HEX
//   actions ... endactions                     a DoAction from assembler lines (ActionAssembler.h)
// Blank lines and lines starting with '#' are skipped.
#include "swf/ActionAssembler.h"
#include "swf/SwfWriter.h"

#include <map>
#include <sstream>

namespace swf {

namespace {

constexpr int kTwips = 20;

bool parseHex(const std::string& text, std::string* out) {
    if (text.size() % 2) return false;
    out->clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        const std::string pair = text.substr(i, 2);
        char* end = nullptr;
        const long value = std::strtol(pair.c_str(), &end, 16);
        if (*end) return false;
        out->push_back(char(value));
    }
    return true;
}

bool parseHeader(std::istringstream& words, SwfWriter* movie) {
    std::string word;
    while (words >> word) {
        const size_t eq = word.find('=');
        if (eq == std::string::npos) return false;
        const std::string key = word.substr(0, eq);
        const double value = std::strtod(word.c_str() + eq + 1, nullptr);
        if (key == "version")
            movie->version = uint8_t(value);
        else if (key == "width")
            movie->frame.xMax = int32_t(value * kTwips);
        else if (key == "height")
            movie->frame.yMax = int32_t(value * kTwips);
        else if (key == "rate")
            movie->frameRate = uint16_t(value * 256);
        else if (key == "frames")
            movie->frameCount = uint16_t(value);
        else if (key == "compressed")
            movie->compressed = value != 0;
        else
            return false;
    }
    return true;
}

// One tag line into `tags`; false on a line it does not understand.
bool compileLine(const std::string& command, std::istringstream& words, TagList& tags) {
    std::string name, hex, bytes;
    int id = 0, a = 0, b = 0, c = 0, d = 0;
    if (command == "showframe") {
        tags.showFrame();
    } else if (command == "end") {
        tags.end();
    } else if (command == "label") {
        if (!(words >> name)) return false;
        tags.frameLabel(name);
    } else if (command == "background") {
        if (!(words >> a >> b >> c)) return false;
        tags.setBackgroundColor(uint8_t(a), uint8_t(b), uint8_t(c));
    } else if (command == "export" || command == "symbol") {
        if (!(words >> id >> name)) return false;
        if (command == "export")
            tags.exportAssets({{uint16_t(id), name}});
        else
            tags.symbolClass({{uint16_t(id), name}});
    } else if (command == "import") {
        std::string url;
        if (!(words >> url >> id >> name)) return false;
        tags.importAssets(url, {{uint16_t(id), name}});
    } else if (command == "shape") {
        if (!(words >> id >> a >> b >> c >> d)) return false;
        tags.defineShape(uint16_t(id), Rect{a * kTwips, c * kTwips, b * kTwips, d * kTwips});
    } else if (command == "place" || command == "move") {
        PlaceObject place;
        if (!(words >> place.depth)) return false;
        place.move = command == "move";
        if (!place.move && !(words >> place.characterId)) return false;
        if (words >> a >> b) {
            place.hasMatrix = true;
            place.matrix.translateX = a * kTwips;
            place.matrix.translateY = b * kTwips;
        }
        tags.placeObject(place);
    } else if (command == "remove") {
        if (!(words >> a)) return false;
        tags.removeObject2(uint16_t(a));
    } else if (command == "lossless2" || command == "bitmap") {
        if (!(words >> id >> a >> b >> hex) || !parseHex(hex, &bytes)) return false;
        if (command == "lossless2")
            tags.defineBitsLossless(36, uint16_t(id), 5, uint16_t(a), uint16_t(b), bytes);
        else
            tags.bitmapData(uint16_t(id), uint16_t(a), uint16_t(b), true, bytes);
    } else if (command == "action") {
        if (!(words >> hex) || !parseHex(hex, &bytes)) return false;
        tags.doAction(bytes);
    } else if (command == "tag") {
        if (!(words >> id)) return false;
        if (words >> hex && !parseHex(hex, &bytes)) return false;
        tags.tag(id, bytes);
    } else {
        return false;
    }
    return true;
}

} // namespace

bool compileSwfText(const std::string& text, std::string* swf, std::string* error) {
    SwfWriter movie;
    struct OpenSprite {
        int id;
        int frames;
        TagList tags;
    };
    std::vector<OpenSprite> sprites;
    std::string script;
    bool inScript = false;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::string command;
        if (!(words >> command) || command[0] == '#') continue;
        TagList& tags = sprites.empty() ? movie.tags : sprites.back().tags;
        bool ok = true;
        if (inScript && command != "endactions") {
            script += line + "\n";
            continue;
        }
        if (command == "actions") {
            inScript = true;
            script.clear();
        } else if (command == "endactions") {
            std::string bytes, scriptError;
            ok = inScript && assembleActions(script, &bytes, &scriptError);
            if (!ok && inScript) {
                *error = "line " + std::to_string(number) + ": " + scriptError;
                return false;
            }
            inScript = false;
            tags.doAction(bytes);
        } else if (command == "movie") {
            ok = number == 1 && parseHeader(words, &movie);
        } else if (command == "sprite") {
            OpenSprite sprite{0, 0, {}};
            ok = bool(words >> sprite.id >> sprite.frames);
            if (ok) sprites.push_back(sprite);
        } else if (command == "endsprite") {
            ok = !sprites.empty();
            if (ok) {
                OpenSprite done = sprites.back();
                sprites.pop_back();
                TagList& outer = sprites.empty() ? movie.tags : sprites.back().tags;
                outer.defineSprite(uint16_t(done.id), uint16_t(done.frames), done.tags);
            }
        } else {
            ok = compileLine(command, words, tags);
        }
        if (!ok) {
            *error = "line " + std::to_string(number) + ": cannot read '" + line + "'";
            return false;
        }
    }
    if (inScript) {
        *error = "an actions block is not closed";
        return false;
    }
    if (!sprites.empty()) {
        *error = "a sprite is not closed";
        return false;
    }
    *swf = movie.write();
    return true;
}

} // namespace swf
