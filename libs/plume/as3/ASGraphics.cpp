/*
 * Gives a clip its drawing object: of() finds or makes one, and the native functions turn script
 * arguments into canvas calls. The canvas holds the drawing, and a generic character placed in the
 * clip's display list shows it. Each native first asks self() for its object and does nothing when
 * there is none. After clear and drawRect the character's bounds are refreshed and it is
 * invalidated.
 */
#include "plume/as3/ASGraphics.h"

#include "plume/FunctionCall.h"
#include "plume/base/Color.h"
#include "plume/display/DisplayList.h"
#include "plume/display/GenericCharacter.h"
#include "plume/display/SpriteInstance.h"
#include "plume/player/Player.h"
#include "plume/script/ASCppFunction.h"
#include "plume/script/NumberConversion.h"
#include "plume/shapes/Canvas.h"

namespace plume {

namespace {

constexpr float kTwips = 20.0f;
constexpr int kMaxLineWidth = 255;
constexpr int kMaxChannel = 255;
const char* const kGraphicsMember = "graphics";

// Null when the function is called without an object or on one of another class. The class test is
// what makes the cast valid.
ASGraphics* self(const FunctionCall& call) {
    return call.thisPtr && call.thisPtr->is(ASGraphics::kClassId) ? static_cast<ASGraphics*>(call.thisPtr)
                                                                  : nullptr;
}

// The value becomes an integer before it is limited, so 300 gives 255 and -5 gives 0.
int clampChannel(double value) {
    const int v = toInt32(value);
    return v < 0 ? 0 : v > kMaxChannel ? kMaxChannel : v;
}

// Bits 23-16, 15-8, 7-0 of the colour and alpha x 255, with their defaults.
Color colourArgs(const FunctionCall& call, int colourArg) {
    const uint32_t rgb = call.nargs > colourArg ? uint32_t(toInt32(call.arg(colourArg).toNumber())) : 0;
    const double alpha = call.nargs > colourArg + 1 ? call.arg(colourArg + 1).toNumber() : 1.0;
    Color colour;
    // The narrowing casts keep the low 8 bits of each shift: 0xFF8000 gives r 255, g 128 and b 0.
    // A missing colour gives black, and a missing alpha gives 255.
    colour.r = uint8_t(rgb >> 16);
    colour.g = uint8_t(rgb >> 8);
    colour.b = uint8_t(rgb);
    // Alpha is limited before the cast: 2.0 becomes 510 and then 255, where a bare cast would wrap
    // it to 254.
    colour.a = uint8_t(clampChannel(alpha * kMaxChannel));
    return colour;
}

// Script coordinates are in pixels and the canvas works in twentieths of one, so 12.5 becomes 250.
// The caller checks that argument i exists.
float twips(const FunctionCall& call, int i) {
    return float(call.arg(i).toNumber() * kTwips);
}

void refresh(ASGraphics* g) {
    g->getCharacter()->refreshBounds();
    g->getCharacter()->invalidate();
}

void beginFill(const FunctionCall& call) {
    if (ASGraphics* g = self(call)) g->getCanvas()->beginFill(colourArgs(call, 0));
}

void endFill(const FunctionCall& call) {
    if (ASGraphics* g = self(call)) g->getCanvas()->endFill();
}

void clear(const FunctionCall& call) {
    if (ASGraphics* g = self(call)) {
        g->getCanvas()->clear();
        refresh(g);
    }
}

void moveTo(const FunctionCall& call) {
    if (ASGraphics* g = self(call); g && call.nargs >= 2)
        g->getCanvas()->moveTo(twips(call, 0), twips(call, 1));
}

void lineTo(const FunctionCall& call) {
    if (ASGraphics* g = self(call); g && call.nargs >= 2)
        g->getCanvas()->lineTo(twips(call, 0), twips(call, 1));
}

void curveTo(const FunctionCall& call) {
    // The numbers keep their script order: the control point's x and y, then those of the end
    // point. With fewer than four the canvas is left alone.
    if (ASGraphics* g = self(call); g && call.nargs >= 4)
        g->getCanvas()->curveTo(twips(call, 0), twips(call, 1), twips(call, 2), twips(call, 3));
}

void lineStyle(const FunctionCall& call) {
    ASGraphics* g = self(call);
    if (!g) return;
    // Without arguments no width or colour is set; the canvas only gets a new path.
    if (call.nargs == 0) {
        g->getCanvas()->addPath(false);
        return;
    }
    const double thickness = call.arg(0).toNumber();
    // The limits are applied to the double, because casting one beyond int's range is undefined. A
    // thickness of 1000 gives 255, and 2.7 is cut to 2.
    const int width = thickness < 0 ? 0 : thickness > kMaxLineWidth ? kMaxLineWidth : int(thickness);
    g->getCanvas()->lineStyle(width, colourArgs(call, 1));
}

// The third and fourth arguments are the opposite corner.
void drawRect(const FunctionCall& call) {
    ASGraphics* g = self(call);
    if (!g) return;
    if (call.nargs >= 4) {
        Canvas* canvas = g->getCanvas();
        // Arguments 10, 20, 30, 40 give the corners (200, 400) and (600, 800) in twips, a
        // rectangle 20 pixels wide and 20 high.
        const float x1 = twips(call, 0), y1 = twips(call, 1), x2 = twips(call, 2), y2 = twips(call, 3);
        canvas->moveTo(x1, y1);
        canvas->lineTo(x2, y1);
        canvas->lineTo(x2, y2);
        canvas->lineTo(x1, y2);
        // Returns to the starting corner so that the outline is closed.
        canvas->lineTo(x1, y1);
    }
    refresh(g);
}

} // namespace

// The canvas is declared before the character in the class, so it is already built when the
// character is created from it. Swapping the two fields would pass a null canvas.
ASGraphics::ASGraphics(Player* player, SpriteInstance* clip)
    : ASObject(player), canvas_(new Canvas(player)),
      character_(player->createGenericCharacter(canvas_.get(), clip, -1)) {
    // Names and functions are paired by index and the loop counts the functions, so a new entry
    // must go into both arrays at the same position.
    const char* const names[] = {"beginFill", "endFill", "clear",     "moveTo",
                                 "lineTo",    "curveTo", "lineStyle", "drawRect"};
    const NativeFunction natives[] = {&beginFill, &endFill, &clear,     &moveTo,
                                      &lineTo,    &curveTo, &lineStyle, &drawRect};
    for (int i = 0; i < int(sizeof natives / sizeof natives[0]); ++i)
        builtinMember(String(names[i]),
                      ASValue(static_cast<ASObject*>(new ASCppFunction(player, natives[i]))));
}

ASGraphics::~ASGraphics() = default;

ASGraphics* ASGraphics::of(SpriteInstance* clip) {
    ASValue held;
    const String name(kGraphicsMember);
    // An inherited member, or one that holds something other than a graphics object, does not
    // count; a new object is then made under the same name.
    if (clip->hasOwnMember(name) && clip->getMemberByName(name, &held) && held.toObject() &&
        held.toObject()->is(kClassId))
        return static_cast<ASGraphics*>(held.toObject());
    ASGraphics* made = new ASGraphics(clip->getPlayer(), clip);
    // Kept under the looked-up name, so the next call returns this object instead of adding a
    // second drawing child.
    clip->builtinMember(name, ASValue(static_cast<ASObject*>(made)));
    // A child at the next depth: the clip's bounds, picking and hit tests see the drawing.
    DisplayList& children = clip->getDisplayList();
    addToDisplayList(children, made->getCharacter(), getNextHighestDepth(children), true, nullptr, nullptr,
                     nullptr, 0, 0);
    return made;
}

void ASGraphics::clearRefs(int32_t stamp) {
    ASObject::clearRefs(stamp);
    if (character_) character_->clearRefs(stamp);
}

void ASGraphics::markReferences(array<ASObject*>* pending) {
    ASObject::markReferences(pending);
    // The character is queued only when markReached accepts it, so a character that leads back
    // here through its clip is not queued again and again.
    if (markReached(character_.get())) pending->push_back(character_.get());
}

} // namespace plume
