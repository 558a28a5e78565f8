// The readable form of a movie that make_swf and the tests write: one tag a line.
//
//   movie version=10 width=480 height=320 rate=30 frames=1 compressed=1   (first, all optional)
//   showframe | end | label NAME | background R G B
//   export ID NAME | import URL ID NAME | symbol ID NAME
//   shape ID XMIN YMIN XMAX YMAX                (pixels)
//   rect CODE ID XMIN YMIN XMAX YMAX RRGGBBAA   (DefineShape 2, 22, 32 or 83: a filled rectangle, pixels)
//   polygon CODE ID RRGGBBAA X Y X Y ...        (a filled polygon through its corners, pixels)
//   place DEPTH ID [X Y] [name=NAME] | move DEPTH X Y | remove DEPTH | ratio DEPTH RATIO   (RATIO 0 to 65535)
//   morph CODE ID XMIN YMIN XMAX YMAX TOXMIN TOYMIN TOXMAX TOYMAX RRGGBBAA TORRGGBBAA [WIDTH TOWIDTH]
//                                               (DefineMorphShape 46 or 84: a filled rectangle that
//                                                becomes another, pixels; with a line of widths in twips)
//   video ID FRAMES WIDTH HEIGHT | videoframe ID FRAME HEX   (DefineVideoStream, VideoFrame)
//   mask DEPTH ID CLIPDEPTH                     (a place whose character clips up to CLIPDEPTH)
//   font CODE ID NAME CODES ADVANCE             (DefineFont 10, 48 or 75: a square glyph for each character
//                                                of CODES, each ADVANCE font units wide; 48 and 75 with
//                                                layout; CODES "-" for none: a device font)
//   fontinfo CODE ID NAME CODES | zones ID COUNT | fontname ID NAME
//                                               (DefineFontInfo 13 or 62; COUNT glyphs' align zones
//                                                0.5 by 1; DefineFontName)
//   text CODE ID FONT HEIGHT X Y RRGGBBAA GLYPH:ADVANCE...
//                                               (DefineText 11 or 33, one run; pixels)
//   csm ID FLASHTYPE GRIDFIT THICKNESS SHARPNESS (CSMTextSettings)
//   edittext ID FONT HEIGHT XMIN YMIN XMAX YMAX RRGGBBAA FLAGS VARIABLE [TEXT...]
//                                               (DefineEditText; pixels; FONT -1 for none; FLAGS "-" or
//                                                letters m(ultiline) w(ord wrap) r(ead only) b(order)
//                                                h(tml); VARIABLE "-" for none; TEXT the rest of the
//                                                line, HTML when h)
//   lossless2 ID WIDTH HEIGHT HEX               (format 5, four bytes a pixel: alpha, red, green, blue)
//   bitmap ID WIDTH HEIGHT HEX                  (the player's tag 200, deflated)
//   sprite ID FRAMES ... endsprite
//   action HEX | tag CODE HEX
//   actions ... endactions                     a DoAction from assembler lines (ActionAssembler.h)
//   abc NAME ... endabc                        a DoABC from ABC assembler lines (AbcAssembler.h)
//   attributes FLAGS                           FileAttributes (8: ActionScript 3)
//   button ID [menu] | button1 ID              DefineButton2 | DefineButton, up to endbutton, holding:
//     record STATES ID DEPTH [X Y]             STATES from u(p) o(ver) d(own) h(it)
//     on CONDITION...  ...  endon              release press rollOver rollOut releaseOutside dragOver
//                                              dragOut key=CODE, then assembler lines
// Blank lines and lines starting with '#' are skipped; definitions and inclusions are expanded first
// (SwfMacros.h).
#include "swf/AbcAssembler.h"
#include "swf/AbcWriter.h"
#include "swf/ActionAssembler.h"
#include "swf/SwfMacros.h"
#include "swf/SwfWriter.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace swf {

namespace {

constexpr int kTwips = 20;
constexpr int kDoAbcTag = 82;
constexpr int kGlyphSide = 512; // font units
constexpr int kFixedOne = 0x10000;
constexpr char kNoGlyphs[] = "-";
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

bool parseColour(const std::string& hex, uint8_t rgba[4]) {
    std::string bytes;
    if (hex.size() != 8 || !parseHex(hex, &bytes)) return false;
    for (int i = 0; i < 4; ++i)
        rgba[i] = uint8_t(bytes[size_t(i)]);
    return true;
}

Font squareFont(int code, int id, const std::string& name, const std::string& codes, int advance) {
    Font font;
    font.code = code;
    font.id = uint16_t(id);
    font.name = name;
    font.hasLayout = code != 10;
    if (codes == kNoGlyphs) return font;
    for (char c : codes) {
        FontGlyph glyph;
        glyph.code = uint8_t(c);
        glyph.advance = int16_t(advance);
        glyph.records = rectangleRecords(Rect{0, kGlyphSide, -kGlyphSide, 0});
        font.glyphs.push_back(glyph);
    }
    return font;
}

// The edit-text line's fields after its id.
bool readEditText(std::istringstream& words, int id, TagList& tags) {
    EditText field;
    field.id = uint16_t(id);
    int height = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::string colour, flags, variable;
    if (!(words >> field.fontId >> height >> x0 >> y0 >> x1 >> y1 >> colour >> flags >> variable) ||
        !parseColour(colour, field.rgba))
        return false;
    field.height = uint16_t(height * kTwips);
    field.bounds = Rect{x0 * kTwips, x1 * kTwips, y0 * kTwips, y1 * kTwips};
    field.hasColor = true;
    for (char flag : flags) {
        switch (flag) {
        case 'm':
            field.multiline = true;
            break;
        case 'w':
            field.wordWrap = true;
            break;
        case 'r':
            field.readOnly = true;
            break;
        case 'b':
            field.border = true;
            break;
        case 'h':
            field.html = true;
            break;
        case '-':
            break;
        default:
            return false;
        }
    }
    if (variable != "-") field.variable = variable;
    std::string text;
    std::getline(words >> std::ws, text);
    field.hasText = !text.empty();
    field.text = text;
    tags.tag(37, editTextBody(field));
    return true;
}

// The text line's fields after its code and id.
bool readText(std::istringstream& words, int code, int id, TagList& tags) {
    Text text;
    text.code = code;
    text.id = uint16_t(id);
    TextRecord run;
    int height = 0, x = 0, y = 0;
    std::string colour, glyph;
    if (!(words >> run.fontId >> height >> x >> y >> colour) || !parseColour(colour, run.rgba)) return false;
    run.height = uint16_t(height * kTwips);
    run.hasColor = run.hasX = run.hasY = true;
    run.x = int16_t(x * kTwips);
    run.y = int16_t(y * kTwips);
    while (words >> glyph) {
        const size_t colon = glyph.find(':');
        if (colon == std::string::npos) return false;
        run.glyphs.push_back({uint32_t(std::stoul(glyph.substr(0, colon))),
                              int32_t(std::stol(glyph.substr(colon + 1)) * kTwips)});
    }
    text.records.push_back(run);
    tags.tag(code, textBody(text));
    return true;
}

bool readMorph(std::istringstream& words, TagList& tags) {
    int code = 0, id = 0;
    int from[4], to[4];
    std::string fromColour, toColour;
    uint8_t fromRgba[4], toRgba[4];
    if (!(words >> code >> id >> from[0] >> from[1] >> from[2] >> from[3] >> to[0] >> to[1] >> to[2] >>
          to[3] >> fromColour >> toColour) ||
        !parseColour(fromColour, fromRgba) || !parseColour(toColour, toRgba))
        return false;
    auto twips = [](const int(&r)[4]) {
        return Rect{r[0] * kTwips, r[2] * kTwips, r[1] * kTwips, r[3] * kTwips};
    };
    MorphShape morph = MorphShape::rectangles(code, uint16_t(id), twips(from), twips(to), fromRgba, toRgba);
    int width = 0, toWidth = 0;
    if (words >> width >> toWidth) {
        MorphLineStyle line;
        line.startWidth = uint16_t(width);
        line.endWidth = uint16_t(toWidth);
        std::copy(fromRgba, fromRgba + 4, line.startRgba);
        std::copy(toRgba, toRgba + 4, line.endRgba);
        morph.lines.push_back(line);
        morph.startRecords[0].line = 1;
    }
    tags.defineMorphShape(morph);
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

const std::map<std::string, uint16_t>& buttonConditions() {
    static const std::map<std::string, uint16_t> table = {
        {"rollOver", ButtonAction::ROLL_OVER},
        {"rollOut", ButtonAction::ROLL_OUT},
        {"press", ButtonAction::PRESS},
        {"release", ButtonAction::RELEASE},
        {"dragOut", ButtonAction::DRAG_OUT},
        {"dragOver", ButtonAction::DRAG_OVER},
        {"releaseOutside", ButtonAction::RELEASE_OUTSIDE},
    };
    return table;
}

// A button being read: its records and condition actions, and the script of an open `on` block.
struct OpenButton {
    uint16_t id = 0;
    bool second = true;
    bool menu = false;
    std::vector<ButtonRecord> records;
    std::vector<ButtonAction> actions;
    bool inAction = false;
    std::string script;
};

bool buttonLine(const std::string& command, std::istringstream& words, OpenButton& button,
                std::string* error) {
    if (button.inAction) {
        if (command != "endon") return false;
        std::string bytes;
        if (!assembleActions(button.script, &bytes, error)) return false;
        button.actions.back().actions = bytes;
        button.inAction = false;
    } else if (command == "record") {
        std::string states;
        ButtonRecord record;
        int x = 0, y = 0;
        if (!(words >> states >> record.characterId >> record.depth)) return false;
        record.states = 0;
        for (char c : states) {
            const size_t at = std::string("uodh").find(c);
            if (at == std::string::npos) return false;
            record.states = uint8_t(record.states | (1 << at));
        }
        if (words >> x >> y) {
            record.matrix.translateX = x * kTwips;
            record.matrix.translateY = y * kTwips;
        }
        button.records.push_back(record);
    } else if (command == "on") {
        ButtonAction action;
        action.conditions = 0;
        std::string word;
        while (words >> word) {
            const auto known = buttonConditions().find(word);
            if (word.compare(0, 4, "key=") == 0)
                action.conditions =
                    uint16_t(action.conditions | ButtonAction::keyCode(std::atoi(word.c_str() + 4)));
            else if (known != buttonConditions().end())
                action.conditions = uint16_t(action.conditions | known->second);
            else
                return false;
        }
        button.actions.push_back(action);
        button.inAction = true;
        button.script.clear();
    } else {
        return false;
    }
    return true;
}

void writeButton(const OpenButton& button, TagList& tags) {
    if (button.second)
        tags.defineButton2(button.id, button.menu, button.records, button.actions);
    else
        tags.defineButton(button.id, button.records,
                          button.actions.empty() ? std::string(1, '\0') : button.actions[0].actions);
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
    } else if (command == "rect") {
        int code = 0;
        std::string colour;
        uint8_t rgba[4];
        if (!(words >> code >> id >> a >> b >> c >> d >> colour) || !parseColour(colour, rgba)) return false;
        tags.defineShape(Shape::filledRectangle(code, uint16_t(id),
                                                Rect{a * kTwips, c * kTwips, b * kTwips, d * kTwips}, rgba));
    } else if (command == "polygon") {
        int code = 0;
        std::string colour;
        uint8_t rgba[4];
        if (!(words >> code >> id >> colour) || !parseColour(colour, rgba)) return false;
        std::vector<std::pair<int32_t, int32_t>> corners;
        while (words >> a) {
            if (!(words >> b)) return false;
            corners.emplace_back(a * kTwips, b * kTwips);
        }
        if (corners.size() < 3) return false;
        tags.defineShape(Shape::filledPolygon(code, uint16_t(id), corners, rgba));
    } else if (command == "mask") {
        PlaceObject place;
        if (!(words >> place.depth >> place.characterId >> place.clipDepth)) return false;
        tags.placeObject(place);
    } else if (command == "font" || command == "fontinfo") {
        int code = 0, advance = 0;
        std::string codes;
        if (!(words >> code >> id >> name >> codes)) return false;
        if (command == "font" && !(words >> advance)) return false;
        const Font font = squareFont(code, id, name, codes, advance);
        tags.tag(code, command == "font" ? fontBody(font) : fontInfoBody(code, font));
    } else if (command == "zones") {
        if (!(words >> id >> a)) return false;
        tags.tag(
            73, alignZonesBody(uint16_t(id), 1,
                               std::vector<std::vector<std::pair<float, float>>>(size_t(a), {{0.5f, 1.0f}})));
    } else if (command == "fontname") {
        if (!(words >> id >> name)) return false;
        tags.tag(88, fontNameBody(uint16_t(id), name, ""));
    } else if (command == "text") {
        int code = 0;
        if (!(words >> code >> id)) return false;
        return readText(words, code, id, tags);
    } else if (command == "edittext") {
        if (!(words >> id)) return false;
        return readEditText(words, id, tags);
    } else if (command == "csm") {
        double thickness = 0, sharpness = 0;
        if (!(words >> id >> a >> b >> thickness >> sharpness)) return false;
        tags.tag(74, csmTextSettingsBody(uint16_t(id), a, b, int32_t(thickness * kFixedOne),
                                         int32_t(sharpness * kFixedOne)));
    } else if (command == "place" || command == "move") {
        PlaceObject place;
        if (!(words >> place.depth)) return false;
        place.move = command == "move";
        if (!place.move && !(words >> place.characterId)) return false;
        std::string word;
        while (words >> word) {
            if (word.compare(0, 5, "name=") == 0) {
                place.name = word.substr(5);
            } else if (!(std::istringstream(word) >> a) || !(words >> b)) {
                return false;
            } else {
                place.hasMatrix = true;
                place.matrix.translateX = a * kTwips;
                place.matrix.translateY = b * kTwips;
            }
        }
        tags.placeObject(place);
    } else if (command == "ratio") {
        PlaceObject place;
        place.move = true;
        if (!(words >> place.depth >> place.ratio)) return false;
        tags.placeObject(place);
    } else if (command == "morph") {
        return readMorph(words, tags);
    } else if (command == "video") {
        if (!(words >> id >> a >> b >> c)) return false;
        tags.defineVideoStream(uint16_t(id), uint16_t(a), uint16_t(b), uint16_t(c), 0, false, 2);
    } else if (command == "videoframe") {
        if (!(words >> id >> a >> hex) || !parseHex(hex, &bytes)) return false;
        tags.videoFrame(uint16_t(id), uint16_t(a), bytes);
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

namespace {

// The character id a line defines, or -1: the word after the command, or after its tag code.
int definedId(const std::string& line) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    int skip = 0;
    if (command == "rect" || command == "polygon" || command == "morph" || command == "font" ||
        command == "text")
        skip = 1;
    else if (command != "shape" && command != "edittext" && command != "lossless2" && command != "bitmap" &&
             command != "sprite" && command != "button" && command != "button1" && command != "video")
        return -1;
    std::string word;
    for (int i = 0; i < skip; ++i)
        words >> word;
    int id = -1;
    return words >> id ? id : -1;
}

bool compileExpanded(const std::string& source, const std::string& folder, std::string* swf,
                     std::string* error) {
    std::string text;
    if (!expandSwfMacros(source, folder, &text, error)) return false;
    std::set<int> defined; // a second definition of an id would hide the first from the reader
    SwfWriter movie;
    struct OpenSprite {
        int id;
        int frames;
        TagList tags;
    };
    std::vector<OpenSprite> sprites;
    std::string script;
    bool inScript = false;
    std::string abcName, abcText;
    bool inAbc = false;
    std::vector<OpenButton> buttons; // at most one open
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
        const int id = inAbc || inScript || !buttons.empty() ? -1 : definedId(line);
        if (id >= 0 && !defined.insert(id).second) {
            *error =
                "line " + std::to_string(number) + ": character " + std::to_string(id) + " is defined twice";
            return false;
        }
        if (inAbc && command != "endabc") {
            abcText += line + "\n";
            continue;
        }
        if (inScript && command != "endactions") {
            script += line + "\n";
            continue;
        }
        if (!buttons.empty() && buttons.back().inAction && command != "endon") {
            buttons.back().script += line + "\n";
            continue;
        }
        if (!buttons.empty() && command != "endbutton") {
            std::string buttonError = "cannot read '" + line + "'";
            if (!buttonLine(command, words, buttons.back(), &buttonError)) {
                *error = "line " + std::to_string(number) + ": " + buttonError;
                return false;
            }
            continue;
        }
        if (command == "button" || command == "button1") {
            OpenButton button;
            button.second = command == "button";
            std::string flag;
            ok = bool(words >> button.id);
            if (words >> flag) {
                ok = ok && flag == "menu" && button.second;
                button.menu = true;
            }
            if (ok) buttons.push_back(button);
        } else if (command == "endbutton") {
            ok = !buttons.empty();
            if (ok) writeButton(buttons.back(), tags);
            buttons.clear();
        } else if (command == "actions") {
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
        } else if (command == "abc") {
            inAbc = true;
            abcText.clear();
            if (!(words >> abcName)) abcName.clear();
        } else if (command == "endabc") {
            AbcWriter abc;
            std::string abcError;
            ok = inAbc && assembleAbc(abcText, &abc, &abcError);
            if (!ok && inAbc) {
                *error = "line " + std::to_string(number) + ": " + abcError;
                return false;
            }
            inAbc = false;
            tags.tag(kDoAbcTag, abc.doAbcBody(abcName));
        } else if (command == "attributes") {
            int flags = 0;
            ok = bool(words >> flags);
            tags.fileAttributes(uint8_t(flags));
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
    if (inScript || inAbc || !buttons.empty()) {
        *error = inScript ? "an actions block is not closed"
                 : inAbc  ? "an abc block is not closed"
                          : "a button is not closed";
        return false;
    }
    if (!sprites.empty()) {
        *error = "a sprite is not closed";
        return false;
    }
    *swf = movie.write();
    return true;
}

} // namespace

bool compileSwfFile(const std::string& path, std::string* swf, std::string* error) {
    std::string text;
    if (!readSwfSource(path, &text, error)) return false;
    return compileExpanded(text, std::filesystem::path(path).parent_path().string(), swf, error);
}

bool compileSwfText(const std::string& text, std::string* swf, std::string* error) {
    return compileExpanded(text, std::string(), swf, error);
}

} // namespace swf
