/*
 * Lays out recipient names as pills that wrap into rows. The cursor marks where the next pill
 * goes, and place both wraps and advances it. Setting the flow does not move the cursor: relayout,
 * or clear through it, must run before the flow's start position takes effect.
 */
#include "online/twlive/native/RecipientStrip.h"

#include "platform/ui/TextMetrics.h"

#include <algorithm>

namespace twlive {
namespace {

constexpr float kFontSize = 17;
constexpr float kTokenHeight = 25;
constexpr float kTokenPadding = 20;
constexpr float kTokenGap = 5;
constexpr platform::Colour kWhite{1, 1, 1, 1};
constexpr platform::Colour kTokenBlue{0.36f, 0.47f, 0.73f, 1};

} // namespace

RecipientStrip::RecipientStrip(std::function<void(size_t)> tokenTouched)
    : tokenTouched_(std::move(tokenTouched)) {
    strip_.setBackgroundColour(kWhite);
}

bool RecipientStrip::fits(float width) const {
    // With the cursor at 200 and a limit of 300, a width of 100 reaches 300 exactly: it fits in a
    // lenient flow but not in a strict one.
    const float reach = float(cursorX_) + width;
    return flow_.strict ? reach < flow_.lineLimit : reach <= flow_.lineLimit;
}

void RecipientStrip::addToken(const std::string& name) {
    auto token = std::make_unique<RecipientToken>();
    // Cut to whole points before the cap: a text 63.4 wide gives 83.
    const float width =
        std::min(float(int(platform::textWidth(name, kFontSize) + kTokenPadding)), flow_.maxTokenWidth);
    token->pill.setFrame({0, 0, width, kTokenHeight});
    token->pill.setBackgroundColour(kTokenBlue);
    token->name.setFrame({0, 0, width, kTokenHeight});
    token->name.setText(name);
    token->name.setCentred(true);
    token->name.setTextColour(kWhite);
    token->pill.addSubview(&token->name);
    RecipientToken* placed = token.get();
    // Captures the token's address, not its index, because removals shift later indices; the
    // position is looked up at the touch.
    token->pill.setAction([this, placed] {
        for (size_t i = 0; i < tokens_.size(); ++i)
            if (tokens_[i].get() == placed) return tokenTouched_(i);
    });
    tokens_.push_back(std::move(token));
    place(*placed);
}

void RecipientStrip::place(RecipientToken& token) {
    const float width = float(int(token.pill.frame().width));
    // Wraps once at most, so a token too wide even for a fresh row is still placed there.
    if (!fits(width)) {
        cursorX_ = kWrappedX;
        cursorY_ += int32_t(kRowHeight);
    }
    token.pill.setFrame({float(cursorX_), float(cursorY_), width, kTokenHeight});
    strip_.addSubview(&token.pill);
    cursorX_ += int32_t(width + kTokenGap);
}

// Later tokens keep their places and the cursor stays put until relayout closes the gap.
void RecipientStrip::removeToken(size_t index) {
    if (index >= tokens_.size()) return;
    tokens_[index]->pill.removeFromSuperview();
    tokens_.erase(tokens_.begin() + std::ptrdiff_t(index));
}

void RecipientStrip::clear() {
    for (const auto& token : tokens_)
        token->pill.removeFromSuperview();
    tokens_.clear();
    relayout();
}

void RecipientStrip::relayout() {
    cursorX_ = flow_.startX;
    cursorY_ = flow_.startY;
    for (const auto& token : tokens_)
        place(*token);
}

} // namespace twlive
