/*
 * Turns gameplay amounts into short HTML texts that pop up over a world position and go back to a
 * pool when their animation stops. Spawn composes the text, takes a clip, records an entry, fills
 * and plays the clip, then moves it down past the texts already out. AddDelayed gathers amounts
 * per kind, and Update spawns those that are due before it collects finished clips. The id given
 * out by Acquire ties a clip to its entry, and HideById uses it to end both.
 */
#include "engine/ui/FloatingTextContainer.h"

#include "core/constants/ConstantsTable.h"
#include "core/localization/LocalizationService.h"
#include "core/localization/TextId.h"
#include "core/services/GameServices.h"
#include "engine/ui/UiMovie.h"
#include "lumora/math/Vector2d.h"
#include "plume/display/Character.h"
#include "plume/fx/RenderFX.h"
#include "plume/player/Root.h"

#include <cstdlib>

namespace {

constexpr char kTemplate[] = "floatingText";
constexpr char kTextField[] = "tf.txtfeedback";
constexpr char kIcon[] = "icon";
constexpr char kIdMember[] = "floatingTextId";
constexpr int32_t kTextGrowthStep = 1;
constexpr int32_t kOffsetX = 70; // from the projected point to the text's corner
constexpr int32_t kOffsetY = 30;
constexpr int32_t kHalfWidth = 70; // how near another text counts as covering
constexpr int32_t kLineHeight = 30;

struct KindLook {
    const char* iconFrame;
    bool iconShown;
    const char* before;
    uint32_t textId;
    const char* after;
};

// Indexed by the value of FloatingTextKind, so the rows keep the enum's order and their number
// matches kKindCount. A text id of 0 means that no word follows the amount.
const KindLook kLooks[FloatingTextContainer::kKindCount] = {
    {"mana", true, "", 0, ""},
    {"crystal", true, "", TextId(kMenusTexts, 147), ""},
    {"gold", true, "", TextId(kMenusTexts, 146), ""},
    {"xp", true, "", kXpUnitText, ""},
    // Red damage and green healing, written as the player reads a colour: a colour's name would be
    // read as the number 0, black.
    {"hp", false, "<font color=\"#FF3030\">", TextId(kMenusTexts, 111), "</font>"},
    {"hp", false, "<font color=\"#FF3030\" size=\"larger\">", TextId(kMenusTexts, 111), "</font>"},
    {"hp", false, "<font color=\"#40FF40\">", TextId(kMenusTexts, 111), "</font>"},
    {"bonus_xp", true, "", 0, ""},
    {"social", true, "", TextId(kMenusTexts, 149), ""},
    {"gift", true, "", TextId(kMenusTexts, 72), ""},
};

const KindLook& lookOf(FloatingTextKind kind) {
    const int32_t index = int32_t(kind);
    // A kind outside the table falls back to row 0 instead of reading past the array.
    return kLooks[index >= 0 && index < FloatingTextContainer::kKindCount ? index : 0];
}

std::string localized(uint32_t id) {
    GameServices* game = GameServices::Get();
    LocalizationService* localization = game ? game->GetLocalizationService() : nullptr;
    return id && localization ? localization->GetString(id) : std::string();
}

} // namespace

FloatingText::FloatingText(plume::RenderFX* movie, const plume::CharacterHandle& clip)
    : movie_(movie), clip_(clip) {}

void FloatingText::SetId(int32_t id) {
    id_ = id;
    clip_.setMember(plume::String(kIdMember), plume::ASValue(id));
}

void FloatingText::BindText(const char* path) {
    // The path is looked up inside this clip, so that copies of one template each reach their own
    // field.
    text_ = movie_ ? movie_->find(path, clip_) : plume::CharacterHandle();
}

void FloatingText::BindIcon(const char* path) {
    icon_ = movie_ ? movie_->find(path, clip_) : plume::CharacterHandle();
}

void FloatingText::SetText(const char* html) {
    text_.setHtmlText(plume::String(html ? html : ""));
}

void FloatingText::SetIconFrame(const char* label) {
    icon_.gotoAndStop(label);
}

void FloatingText::SetIconVisible(bool visible) {
    icon_.setVisible(visible);
}

void FloatingText::SetVisible(bool visible) {
    clip_.setVisible(visible);
}

void FloatingText::Show() {
    clip_.gotoAndPlay("show");
}

plume::Point FloatingText::GetPosition() const {
    return clip_.getPosition();
}

void FloatingText::SetScreenPosition(int32_t x, int32_t y) {
    // Screen pixels are converted to movie coordinates when the movie has a root; GetPosition
    // reads back the converted point.
    plume::Point point{float(x), float(y)};
    if (movie_ && movie_->getRoot()) movie_->getRoot()->screenToMovie(&point);
    clip_.setPosition(point);
}

void FloatingText::Reset() {
    SetText("");
    clip_.setVisible(false);
    SetScreenPosition(0, 0);
    // This leaves the clip stopped, which Update takes as the end of a text in use, so Show has to
    // set it playing before the next Update.
    clip_.gotoAndStop("hidden");
}

FloatingTextContainer::FloatingTextContainer(plume::RenderFX* movie) : movie_(movie) {}

FloatingTextContainer::~FloatingTextContainer() {
    DestroyAll();
}

// An amount of 5 gives "+5 " and one of -12 gives "-12 ", each followed by the localized word
// between the row's before and after parts. An amount of 0 writes no number at all, only the word.
std::string FloatingTextContainer::Compose(FloatingTextKind kind, int32_t amount) {
    const KindLook& look = lookOf(kind);
    std::string amountPart;
    if (amount >= 1)
        amountPart = "+" + std::to_string(amount) + " ";
    else if (amount < 0)
        amountPart = std::to_string(amount) + " ";
    return look.before + amountPart + localized(look.textId) + look.after;
}

void FloatingTextContainer::Spawn(FloatingTextKind kind, const lumora::core::vector3df& position,
                                  int32_t amount) {
    const std::string html = Compose(kind, amount);
    FloatingText* text = movie_ ? Acquire(kTemplate, movie_, kTextGrowthStep) : nullptr;
    // Recorded even when no clip was taken; the id -1 then marks an entry with no clip behind it.
    entries_.push_back(Entry{html, kind, position, amount, text ? text->GetId() : -1});
    if (!text) return;
    const KindLook& look = lookOf(kind);
    // Binding comes before the text and icon calls, which act through the handles found here.
    text->BindText(kTextField);
    text->BindIcon(kIcon);
    text->SetText(html.c_str());
    if (look.iconShown) {
        text->SetIconFrame(look.iconFrame);
        text->SetIconVisible(true);
    } else {
        // Clips are reused and Reset does not touch the icon, so one shown for an earlier kind has
        // to be hidden here.
        text->SetIconVisible(false);
    }
    text->SetVisible(true);
    text->Show();
    int32_t x = 0, y = 0;
    ProjectToScreen(position, &x, &y);
    // A point projected to (400, 300) starts the search for a free place at (330, 270).
    Place(text, x - kOffsetX, y - kOffsetY);
}

void FloatingTextContainer::AddDelayed(FloatingTextKind kind, const lumora::core::vector3df& position,
                                       int32_t amount, int32_t delayMs) {
    Pending& entry = pending_[int32_t(kind)];
    entry.position = position;
    // Amounts of 5 and 3 added before the delay runs out show as a single text for 8. The delay is
    // replaced, not added to, so a steady stream of calls keeps postponing the text.
    entry.amount += amount;
    entry.delayMs = delayMs;
    entry.done = false;
}

void FloatingTextContainer::Update(int32_t ms) {
    for (auto& [kind, entry] : pending_) {
        if (entry.done) continue;
        // The delay is tested before it is reduced: 500 ms with steps of 200 goes to 300, 100 and
        // -100, and the text appears on the fourth call.
        if (entry.delayMs <= 0) {
            Spawn(FloatingTextKind(kind), entry.position, entry.amount);
            // Back to amount 0 and done, so the next AddDelayed starts a new sum.
            entry = Pending();
        } else {
            entry.delayMs -= ms;
        }
    }
    // A text whose animation stopped is over, whether or not its movie reported it.
    std::vector<int32_t> ended;
    // Ids are gathered first and hidden after the walk, because HideById walks the same pool and
    // changes its clips. Free clips are skipped, since Reset leaves them stopped too.
    texts_.ForEach([&ended](FloatingText* text) {
        if (!text->IsFree() && text->GetClip().isValid() &&
            text->GetClip().getCharacter()->getPlayState() == plume::Character::STOPPED)
            ended.push_back(text->GetId());
    });
    for (int32_t id : ended)
        HideById(id);
}

void FloatingTextContainer::HideById(int32_t id) {
    // A freed clip keeps its id until the next Acquire, so a second report of the same id only
    // resets a clip that is already free.
    texts_.ForEach([id](FloatingText* text) {
        if (text->GetId() != id) return;
        text->SetVisible(false);
        text->SetFree(true);
        text->Reset();
    });
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; }),
        entries_.end());
}

// Every text goes back to the pool: a hidden text no longer ends its animation to report it.
void FloatingTextContainer::HideAll() {
    texts_.ForEach([](FloatingText* text) {
        text->SetVisible(false);
        text->SetFree(true);
        text->Reset();
    });
    // Amounts in pending_ are kept, so those still waiting are shown by a later Update.
    entries_.clear();
}

FloatingText* FloatingTextContainer::Acquire(const std::string& name, plume::RenderFX* movie, int32_t step) {
    FloatingText* found = texts_.Find(name, movie, step);
    if (!found) return nullptr;
    found->Reset();
    found->SetFree(false);
    // A counter, not the object's address: ids never collide, so a late report frees only its own text.
    found->SetId(++nextId_);
    return found;
}

FloatingText* FloatingTextContainer::CreateTexts(const std::string& name, plume::RenderFX* movie,
                                                 int32_t total) {
    return texts_.Create(name, movie, total);
}

void FloatingTextContainer::DestroyAll() {
    texts_.DestroyAll();
    entries_.clear();
}

void FloatingTextContainer::ProjectToScreen(const lumora::core::vector3df& position, int32_t* x,
                                            int32_t* y) const {
    lumora::core::vector2di screen(0, 0);
    if (GameServices* game = GameServices::Get()) game->WorldToScreen(screen, position);
    int32_t width = 0, height = 0;
    GetUiScreenSize(&width, &height);
    // Only the right side is limited: with a width of 960 and a margin of 100, an x of 900 becomes
    // 860, while y passes unchanged.
    const int32_t limit =
        width - ConstantsTable::GetInstance().Get(ConstantId::FloatingTextRightMargin).GetInt();
    *x = screen.X > limit ? limit : screen.X;
    *y = screen.Y;
}

// Moves the text down until it is a full line away from each text it would cover. With another
// text at y 90, a start at 80 is shifted by 20 to 100, then on the next pass by 20 again to 120. A
// shift can land on a text checked earlier, so passes repeat until one changes nothing; y only
// grows, so the search ends.
void FloatingTextContainer::Place(FloatingText* placed, int32_t x, int32_t y) {
    for (bool changed = true; changed;) {
        changed = false;
        texts_.ForEach([&](FloatingText* other) {
            // The placed text is already marked in use by Acquire and would otherwise be measured
            // against itself.
            if (other == placed || other->IsFree()) return;
            const plume::Point at = other->GetPosition();
            const int32_t ox = int32_t(at.x), oy = int32_t(at.y);
            if (x < ox - kHalfWidth || x > ox + kHalfWidth || y < oy - kLineHeight || y > oy + kLineHeight)
                return;
            const int32_t shift = kLineHeight - std::abs(y - oy);
            // Exactly one line apart is still inside the box tested above but needs no move;
            // counting it as a change would keep the loop running forever.
            if (shift == 0) return;
            y += shift;
            changed = true;
        });
    }
    placed->SetScreenPosition(x, y);
}
