/*
 * Runs a text field: keeps its text in step with a bound script variable, edits it from key
 * presses and draws it. Text from script, keys or the variable ends in setText, which cuts it to
 * the maximum length and calls formatText; drawing then uses the glyph records, extents and caret
 * position the field holds. setTextValue also writes the variable, while getText reads it back and
 * may lay the text out anew. Focus decides whether the field listens to keys and shows a caret,
 * and display may run twice a frame when the root defers texts.
 */
#include "plume/text/EditTextCharacter.h"

#include "plume/base/Log.h"
#include "plume/base/Point.h"
#include "plume/base/Utf8.h"
#include "plume/display/TargetPaths.h"
#include "plume/movie/MovieDefinition.h"
#include "plume/player/Natives.h"
#include "plume/player/Player.h"
#include "plume/player/Root.h"
#include "plume/render/RenderHandler.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/CallMethod.h"
#include "plume/script/ClassIds.h"
#include "plume/script/NumberConversion.h"
#include "plume/text/EditTextCharacterDef.h"
#include "plume/text/Font.h"

#include <algorithm>
#include <cmath>

namespace plume {

namespace {

// Members by standard id.
enum Member {
    WIDTH = 8,
    HEIGHT = 9,
    TEXT = 22,
    HTML_TEXT = 23,
    TEXT_WIDTH = 24,
    TEXT_HEIGHT = 25,
    TEXT_COLOR = 26,
    BORDER = 27,
    MULTILINE = 28,
    WORD_WRAP = 29,
    IMAGE_WRAP = 30,
    LEADING = 31,
    TYPE = 32,
    BACKGROUND_COLOR = 33,
    STYLE_SHEET = 56,
};

// Codes that pressKey takes as edits or caret moves; it inserts other codes as characters.
enum Key : uint32_t {
    KEY_BACKSPACE = 8,
    KEY_PAGE_UP = 33,
    KEY_PAGE_DOWN = 34,
    KEY_END = 35,
    KEY_HOME = 36,
    KEY_LEFT = 37,
    KEY_UP = 38,
    KEY_RIGHT = 39,
    KEY_DOWN = 40,
    KEY_DELETE = 46,
};

constexpr float kCaretWidth = 2.0f;
constexpr float kAxisAlignedLimit = 0.001f;
// A glow strength of 10 leaves the colour's alpha as it is.
constexpr float kGlowStrengthScale = 10.0f;
constexpr int kMaxAlpha = 255;
const Color kCaretColor{255, 0, 0, 255};
const Color kBorderColor{0, 0, 0, 255};

// Bits above the low 24 are dropped: 16744448 is 0xFF8000 and gives red 255, green 128, blue 0.
Color rgbColor(const ASValue& value) {
    return opaqueColor(uint32_t(toInt32(value.toNumber())));
}

// The reverse of rgbColor, without alpha: 255, 128, 0 gives 16744448 again.
double rgbNumber(const Color& color) {
    return double(int32_t(color.r) << 16 | int32_t(color.g) << 8 | color.b);
}

// The object and member a variable path names from `from`.
ASObject* variableTarget(ASObject* from, const String& path, String* member) {
    String objectPath;
    // A path that does not split into object and member is a plain member name on `from`.
    // Otherwise the result is null when the object cannot be found, so callers must check it.
    if (!parsePath(path, &objectPath, member)) {
        *member = path;
        return from;
    }
    return from ? from->findTarget(objectPath.c_str()) : nullptr;
}

// The text of the character before `bytes` in UTF-8: its first byte's offset.
int previousCharStart(const String& text, int bytes) {
    int at = bytes - 1;
    // Continuation bytes have the form 10xxxxxx. For "aé", bytes 61 C3 A9, starting from 3 steps
    // over A9 and stops at C3, offset 1.
    while (at > 0 && (uint8_t(text.c_str()[at]) & 0xC0) == 0x80)
        --at;
    return at;
}

// Byte offset of the character at `index`.
int byteOffset(const String& text, int index) {
    const char* cursor = text.c_str();
    // Stops at the terminator, so an index past the end gives the text's length.
    for (int i = 0; i < index && *cursor; ++i)
        decodeNextChar(&cursor);
    return int(cursor - text.c_str());
}

} // namespace

Color opaqueColor(uint32_t rgb) {
    return Color{uint8_t(rgb >> 16 & 0xFF), uint8_t(rgb >> 8 & 0xFF), uint8_t(rgb & 0xFF), kMaxAlpha};
}

EditTextCharacter::EditTextCharacter(Player* player, Character* parent, EditTextCharacterDef* definition,
                                     int id)
    : Character(player, parent, id, CLASS_EDIT_TEXT), definition_(definition) {
    // Needs definition_ already set, as it copies the format from there and lays out the initial
    // text.
    resetFormat();
}

EditTextCharacter::~EditTextCharacter() = default;

bool EditTextCharacter::is(int classId) const {
    return classId == CLASS_EDIT_TEXT || Character::is(classId);
}

CharacterDef* EditTextCharacter::getCharacterDef() {
    return definition_.get();
}

// Border, multiline, word wrap and read-only are not restored here: they live in the definition
// itself, where setStandardMember changes them.
void EditTextCharacter::resetFormat() {
    const EditTextCharacterDef& def = *definition_;
    bounds_ = def.bounds;
    color = def.color;
    textHeight = def.textHeight;
    font = def.font;
    alignment = def.alignment;
    leftMargin = def.leftMargin;
    rightMargin = def.rightMargin;
    indent = def.indent;
    leading = def.leading;
    letterSpacing = 0;
    focused_ = false;
    background = Color{255, 255, 255, 255};
    // The initial text goes in first, then getText lets an existing variable override it, and
    // setTextValue writes the outcome back. With initial text "Name", a variable holding "Bob"
    // wins, while a missing one is given "Name".
    setText(def.initialText, false);
    setTextValue(getText(), false);
    if (def.variableName.length() > 0) setNeedsAdvance();
}

void EditTextCharacter::setText(const String& text, bool html) {
    // resetFormat passes text_ itself by reference; the address test settles that case without
    // comparing characters.
    if (&text == &text_ || text == text_) return;
    text_ = text;
    const int maxLength = definition_->maxLength;
    // The limit counts characters, the resize takes bytes. With a limit of 2, "aéb" is cut at byte
    // 3, which keeps both bytes of the é.
    if (maxLength > 0 && utf8Length(text_.c_str(), text_.length()) > maxLength)
        text_.resize(byteOffset(text_, maxLength));
    html_ = html;
    formatText();
}

// The variable is written even when setText finds nothing new, and it gets the text after the cut.
void EditTextCharacter::setTextValue(const String& text, bool html) {
    setText(text, html);
    writeBoundVariable();
}

void EditTextCharacter::writeBoundVariable() {
    const String& path = definition_->variableName;
    if (path.length() == 0) return;
    String member;
    if (ASObject* target = variableTarget(getParent(), path, &member))
        target->setNamedMember(member, ASValue(text_));
}

// Not a plain getter: a changed variable replaces text_ and lays the field out again, so earlier
// references to the glyph records may go stale. With no target or no such member, the stored text
// stands.
const String& EditTextCharacter::getText() {
    const String& path = definition_->variableName;
    if (path.length() == 0) return text_;
    String member;
    ASObject* target = variableTarget(getParent(), path, &member);
    ASValue value;
    if (!target || !target->getNamedMember(member, &value)) return text_;
    // The variable's name may resolve to this field itself. That value is no string, so without
    // this test it would count as empty and wipe the text.
    if (value.toObject() == this) return text_;
    const String bound = value.isString() ? String(value.toString()) : String();
    if (bound != text_) setText(bound, false);
    return text_;
}

void EditTextCharacter::advance(float seconds) {
    Character::advance(seconds);
    getText();
    // Asked for again after each pull, so that the variable goes on being polled.
    if (definition_->variableName.length() > 0) setNeedsAdvance();
}

bool EditTextCharacter::getMemberByName(const String& name, ASValue* out) {
    if (getBuiltinMember(BUILTIN_TEXT_FIELD, name, out)) return true;
    return Character::getMemberByName(name, out);
}

// Cases that break have changed the format and share the formatText at the end. Those that return
// need no layout there: setTextValue does its own, and the type does not affect it.
bool EditTextCharacter::setStandardMember(int id, const ASValue& value) {
    EditTextCharacterDef& def = *definition_;
    String buffer;
    switch (id) {
    case WIDTH:
        // The left edge stays and the right one moves: with xMin at -2, a width of 100 puts xMax
        // at 98.
        bounds_.xMax = bounds_.xMin + float(value.toNumber());
        break;
    case HEIGHT:
        bounds_.yMax = bounds_.yMin + float(value.toNumber());
        break;
    case TEXT:
    case HTML_TEXT:
        setTextValue(value.toString(buffer), id == HTML_TEXT);
        return true;
    case TEXT_COLOR:
        color = rgbColor(value);
        break;
    case BORDER:
        def.border = value.toBool();
        break;
    case MULTILINE:
        def.multiline = value.toBool();
        break;
    case WORD_WRAP:
        def.wordWrap = value.toBool();
        break;
    case IMAGE_WRAP:
        imageWrapWidthOnly = value.toString(buffer) == "widthOnly";
        break;
    case LEADING:
        leading = float(value.toNumber());
        break;
    case TYPE: {
        const String& type = value.toString(buffer);
        // Another type string leaves the field as it was.
        if (type == "input") def.readOnly = false;
        if (type == "dynamic") def.readOnly = true;
        return true;
    }
    case BACKGROUND_COLOR:
        background = rgbColor(value);
        break;
    case STYLE_SHEET: {
        ASObject* sheet = value.toObject();
        // Anything but a style sheet, null included, removes the current one.
        styleSheet_ = sheet && sheet->is(CLASS_STYLE_SHEET) ? sheet : nullptr;
        break;
    }
    default:
        return Character::setStandardMember(id, value);
    }
    formatText();
    return true;
}

bool EditTextCharacter::getStandardMember(int id, ASValue* out) {
    const EditTextCharacterDef& def = *definition_;
    switch (id) {
    case TEXT:
    case HTML_TEXT:
        out->setString(getText());
        return true;
    case TEXT_WIDTH:
        // The size of the laid-out text, not of the field's bounds.
        out->setNumber(extents_.xMax - extents_.xMin);
        return true;
    case TEXT_HEIGHT:
        out->setNumber(extents_.yMax - extents_.yMin);
        return true;
    case TEXT_COLOR:
        out->setNumber(rgbNumber(color));
        return true;
    case BORDER:
        out->setBool(def.border);
        return true;
    case MULTILINE:
        out->setBool(def.multiline);
        return true;
    case WORD_WRAP:
        out->setBool(def.wordWrap);
        return true;
    case TYPE:
        out->setString(def.readOnly ? "dynamic" : "input");
        return true;
    case BACKGROUND_COLOR:
        out->setNumber(rgbNumber(background));
        return true;
    case STYLE_SHEET:
        out->setObject(styleSheet_.get());
        return true;
    default:
        return Character::getStandardMember(id, out);
    }
}

bool EditTextCharacter::onEvent(const EventId& event) {
    // A read-only field takes neither focus nor keys.
    if (definition_->readOnly) return false;
    switch (event.id) {
    case kSetFocusEvent:
        focus();
        return true;
    case kKillFocusEvent:
        blur();
        return true;
    case EventId::KEY_PRESS:
        pressKey(event.keyCode);
        // Reported as not handled although the key may have edited the text.
        return false;
    default:
        return false;
    }
}

void EditTextCharacter::callFocusHandler(const char* name) {
    ASValue handler;
    Player* player = getPlayer();
    // Looks the handler up first, so a field without one makes no script call.
    if (!player || !getMemberByName(String(name), &handler)) return;
    ASEnvironment env(player);
    ASValue result;
    const ASValue none{};
    call_method_by_name(&result, &env, this, name, &none, 1);
}

void EditTextCharacter::focus() {
    Player* player = getPlayer();
    Root* root = player ? player->getRoot() : nullptr;
    if (root) root->setFocusEntity(this);
    // Keeps a second focus event from calling the handler and adding the listener again.
    if (focused_) return;
    callFocusHandler("onSetFocus");
    if (root) root->keyboardListeners().add(this);
    focused_ = true;
    // The caret starts behind the last character; it counts characters, not bytes. Focus and caret
    // are set before formatText so that the layout sees both.
    cursor_ = utf8Length(text_.c_str(), text_.length());
    formatText();
}

void EditTextCharacter::blur() {
    if (!focused_) return;
    // The handler still finds the field focused; the flag and the key listener go after it.
    callFocusHandler("onKillFocus");
    focused_ = false;
    Player* player = getPlayer();
    if (Root* root = player ? player->getRoot() : nullptr) root->keyboardListeners().remove(this);
    formatText();
}

// Edits a copy at the caret and hands the result to setTextValue. False means there was nothing to
// delete.
bool EditTextCharacter::pressKey(uint32_t code) {
    String text = text_;
    const int length = utf8Length(text.c_str(), text.length());
    // The text may have shrunk since the last key. With a limit of 3, typing "d" after "abc" is
    // cut back to "abc" but leaves the caret at 4, and this brings it to 3.
    cursor_ = std::min(cursor_, length);
    const int at = byteOffset(text, cursor_);
    switch (code) {
    case KEY_BACKSPACE:
        if (cursor_ == 0) return false;
        {
            // In "aé" with the caret at 2, `at` is 3 and `start` is 1, so "a" remains and the
            // caret becomes 1. The caret moves before setTextValue because the layout runs inside
            // that call.
            const int start = previousCharStart(text, at);
            String edited(text.c_str(), start);
            edited += text.c_str() + at;
            --cursor_;
            setTextValue(edited, html_);
        }
        break;
    case KEY_DELETE:
        if (cursor_ >= length) return false;
        {
            // Skips one whole character, however many bytes it has; the caret stays where it is.
            const char* next = text.c_str() + at;
            decodeNextChar(&next);
            String edited(text.c_str(), at);
            edited += next;
            setTextValue(edited, html_);
        }
        break;
    case KEY_HOME:
    case KEY_UP:
    case KEY_PAGE_DOWN:
        cursor_ = 0;
        break;
    case KEY_LEFT:
        cursor_ = std::max(0, cursor_ - 1);
        break;
    case KEY_RIGHT:
        cursor_ = std::min(length, cursor_ + 1);
        break;
    case KEY_END:
    case KEY_DOWN:
    case KEY_PAGE_UP:
        cursor_ = length;
        break;
    default: {
        // In "ac" with the caret at 1, code 98 gives "abc" and moves the caret to 2.
        String edited(text.c_str(), at);
        edited.appendChar(code);
        edited += text.c_str() + at;
        ++cursor_;
        setTextValue(edited, html_);
        break;
    }
    }
    // Caret moves leave the text alone, so setText has not laid it out for them.
    formatText();
    return true;
}

Character* EditTextCharacter::getTopmostMouseEntity(float x, float y) {
    if (!getVisible()) return nullptr;
    Matrix inverse;
    // Brings the point into the field's own space, where bounds_ lies; points on the edges count
    // as inside.
    inverse.setInverse(getMatrix());
    const Point local = inverse.transform(Point(x, y));
    const bool inside = local.x >= bounds_.xMin && local.x <= bounds_.xMax && local.y >= bounds_.yMin &&
                        local.y <= bounds_.yMax;
    return inside ? this : nullptr;
}

// The shape flag makes no difference, as the bounds are the field's whole shape.
bool EditTextCharacter::hitTest(float x, float y, bool) {
    return getTopmostMouseEntity(x, y) == this;
}

// In an AS3 player read-only fields take the mouse too; elsewhere only input fields do.
bool EditTextCharacter::canHandleMouseEvent() {
    Player* player = getPlayer();
    return (player && player->isAS3()) || !definition_->readOnly;
}

void EditTextCharacter::display() {
    if (!getVisible()) return;
    RenderHandler* handler = getRenderHandler();
    Player* player = getPlayer();
    Root* root = player ? player->getRoot() : nullptr;
    // While texts are deferred, this call only queues the field and keeps the transform on top of
    // the stack, which may be gone by the time the root draws the queue. The later call pushes it
    // again.
    if (root && root->defersTexts() && !root->isDrawingDeferredTexts()) {
        transformSaved_ = handler && handler->transformDepth() > 0 && handler->topTransformOwner();
        if (transformSaved_) savedTransform_ = handler->topTransform();
        root->addDeferredText(this);
        return;
    }
    updateMatrices();
    const bool pushed = transformSaved_ && handler;
    if (pushed) handler->pushTransform(savedTransform_, this);
    // The saved transform serves one drawing; a later one without a fresh save must not push it.
    transformSaved_ = false;
    if (definition_->border) drawBorder();
    const Matrix& world = getWorldMatrix();
    const bool snapping = definition_->csm.gridFit != 0 && std::fabs(world.b) < kAxisAlignedLimit &&
                          std::fabs(world.c) < kAxisAlignedLimit;
    // Set either way, so the setting left by another field does not carry over.
    if (handler) handler->pixelSnapping = snapping;
    const Point origin(bounds_.xMin + kGutter, bounds_.yMin + kGutter);
    bool plainReplaced = false;
    drawFilterPasses(origin, &plainReplaced);
    // The plain glyphs go over shadows and glows, unless a blur pass has already stood in for
    // them.
    if (!records_.empty() && !plainReplaced)
        displayGlyphRecords(this, records_, definition_->movie, origin, nullptr, 0, 0, 0);
    if (focused_) drawCaret();
    // Must match the push above, or the handler's stack stays one too deep for what is drawn next.
    if (pushed) handler->popTransform();
    invokeDisplayCallback();
}

void EditTextCharacter::drawBorder() {
    RenderHandler* handler = getRenderHandler();
    if (!handler) return;
    handler->setMatrix(getWorldMatrix());
    // Corners in strip order, top pair then bottom pair, so that four points cover the rectangle.
    const float strip[] = {bounds_.xMin, bounds_.yMin, bounds_.xMax, bounds_.yMin,
                           bounds_.xMin, bounds_.yMax, bounds_.xMax, bounds_.yMax};
    handler->fillStyleColor(0, background);
    handler->drawMeshStrip(strip, 4);
    handler->fillStyleDisable(0);
    // The first corner comes again at the end to close the outline: five points for four edges.
    const float outline[] = {bounds_.xMin, bounds_.yMin, bounds_.xMax, bounds_.yMin, bounds_.xMax,
                             bounds_.yMax, bounds_.xMin, bounds_.yMax, bounds_.xMin, bounds_.yMin};
    handler->lineStyleColor(kBorderColor);
    handler->lineStyleWidth(0);
    handler->drawLineStrip(outline, 5);
}

void EditTextCharacter::drawFilterPasses(const Point& origin, bool* plainReplaced) {
    if (records_.empty()) return;
    const array<Filter>& filters = getEffect().filters;
    // Runs from the last filter to the first, so the first in the list is drawn on top.
    for (int i = filters.size() - 1; i >= 0; --i) {
        const Filter& filter = filters[i];
        const int blurX = int(filter.blurX), blurY = int(filter.blurY);
        switch (filter.kind) {
        case Filter::DROP_SHADOW: {
            // The distance runs along the angle, in radians, then the blur is taken off. An origin
            // of 2, distance 4, angle 0 and blur 3 give x = 2 + 4 - 3 = 3.
            const Point offset(origin.x + filter.distance * std::cos(filter.angle) - float(blurX),
                               origin.y + filter.distance * std::sin(filter.angle) - float(blurY));
            displayGlyphRecords(this, records_, definition_->movie, offset, &filter.color, 0, blurX, blurY);
            break;
        }
        case Filter::GLOW: {
            Color glow = filter.color;
            // Alpha 128 at strength 5 gives 64; at strength 20 it would be 256 and is held to 255,
            // the most a byte can take.
            glow.a =
                uint8_t(std::min(float(kMaxAlpha), float(glow.a) * filter.strength / kGlowStrengthScale));
            if (glow.a == 0) break;
            const Point offset(origin.x - float(blurX), origin.y - float(blurY));
            displayGlyphRecords(this, records_, definition_->movie, offset, &glow, std::max(blurX, blurY), 0,
                                0);
            break;
        }
        case Filter::BLUR:
            // Blurs are cut to whole pixels, so 0.8 both ways counts as none and the plain text is
            // still drawn.
            if (blurX == 0 && blurY == 0) break;
            displayGlyphRecords(this, records_, definition_->movie,
                                Point(origin.x - float(blurX), origin.y - float(blurY)), nullptr, 0, blurX,
                                blurY);
            *plainReplaced = true;
            break;
        default:
            break;
        }
    }
}

void EditTextCharacter::drawCaret() {
    RenderHandler* handler = getRenderHandler();
    if (!handler) return;
    handler->setMatrix(getWorldMatrix());
    // The caret position is in field space like the bounds, and the line runs down by one text
    // height.
    const float line[] = {caretX_, caretY_, caretX_, caretY_ + textHeight};
    handler->lineStyleColor(kCaretColor);
    handler->lineStyleWidth(kCaretWidth);
    handler->drawLineStrip(line, 2);
}

void EditTextCharacter::markReferences(array<ASObject*>* pending) {
    Character::markReferences(pending);
    // Reports the style sheet this field holds and queues it when markReached says so, for its own
    // references to be followed.
    if (styleSheet_ && markReached(styleSheet_.get())) pending->push_back(styleSheet_.get());
}

} // namespace plume
