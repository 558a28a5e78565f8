#pragma once

#include "platform/ui/ViewKinds.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace twlive {

// One recipient on a strip: the name on a blue pill; a touch takes the recipient away.
struct RecipientToken {
    platform::Button pill;
    platform::Label name;
};

// How tokens flow along a strip: where the first goes, the line they may not pass, and their widest.
struct RecipientFlow {
    int32_t startX, startY;
    float lineLimit;
    bool strict; // a token fits only when it ends before the limit, not on it
    float maxTokenWidth;
};

// The white strip of recipient tokens that the message and mail screens share: tokens placed left to
// right in rows 30 points apart. The screens grow the strip and place their own buttons in it.
class RecipientStrip {
public:
    static constexpr float kRowHeight = 30;
    static constexpr int32_t kWrappedX = 8;

    explicit RecipientStrip(std::function<void(size_t)> tokenTouched);

    platform::ScrollView& view() { return strip_; }
    const platform::ScrollView& view() const { return strip_; }
    void setFlow(const RecipientFlow& flow) { flow_ = flow; }
    int32_t cursorX() const { return cursorX_; }
    int32_t cursorY() const { return cursorY_; }
    const std::vector<std::unique_ptr<RecipientToken>>& tokens() const { return tokens_; }

    // Makes a token for the name and places it at the cursor.
    void addToken(const std::string& name);
    void removeToken(size_t index);
    void clear();
    // The cursor back to its start and every token placed again in order.
    void relayout();
    // Whether a field of the width fits on the cursor's row.
    bool fits(float width) const;

private:
    void place(RecipientToken& token);

    std::function<void(size_t)> tokenTouched_;
    RecipientFlow flow_{};
    int32_t cursorX_ = 0, cursorY_ = 0;
    platform::ScrollView strip_;
    std::vector<std::unique_ptr<RecipientToken>> tokens_;
};

} // namespace twlive
