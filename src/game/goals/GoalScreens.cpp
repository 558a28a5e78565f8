/*
 * Forwards calls from the goal code to the HUD's clips, the audio events and the shop, and keeps
 * the care view's highlighted nodes and camera focus. Clip calls go through a few small wrappers
 * that do nothing while there is no HUD. The care markers are one shared state, changed only on
 * the home island but readable anywhere.
 */
#include "game/goals/GoalScreens.h"

#include "core/audio/AudioEvent.h"
#include "core/services/GameServices.h"
#include "core/services/GameStateKind.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/Hud.h"
#include "game/economy/Shop.h"
#include "lumora/scene/ISceneNode.h"

namespace goalscreens {
namespace {

// The position is the button number that HighlightBottomBarButton takes, so reordering the names
// changes what callers light up.
constexpr const char* kBottomBarButtons[] = {"options", "friends", "story", "shop", "edit", "bag"};
constexpr const char* kMenuButton = "bottomBar.btn_menu";

// The intrusive pointers keep the highlighted nodes alive until the list is cleared.
struct CareMarkers {
    std::vector<boost::intrusive_ptr<lumora::scene::ISceneNode>> nodes;
    lumora::core::vector3df focus;
    bool focused = false;
};

// Made on first use and shared by all the care functions below.
CareMarkers& Markers() {
    static CareMarkers markers;
    return markers;
}

bool OnHomeIsland() {
    GameServices* game = GameServices::Get();
    return game && game->GetGameStateKind() == kHomeIslandState;
}

} // namespace

void SetClipEnabled(const std::string& path, bool enabled) {
    if (Hud* hud = GetGameHud()) hud->SetClipEnabled(path, enabled);
}

void SetClipVisible(const std::string& path, bool visible) {
    if (Hud* hud = GetGameHud()) hud->SetClipVisible(path, visible);
}

void PlayClipLabel(const std::string& path, const std::string& label) {
    if (Hud* hud = GetGameHud()) hud->PlayLabel(path, label);
}

void GotoClipFrame(const std::string& path, int32_t frame) {
    if (Hud* hud = GetGameHud()) hud->GotoFrameAndStop(path, frame);
}

void SetFieldText(const std::string& path, const std::string& text) {
    if (Hud* hud = GetGameHud()) hud->SetFieldText(path, text);
}

void CallClip(const std::string& path, const std::string& method,
              const std::vector<plume::ASValue>& arguments) {
    if (Hud* hud = GetGameHud()) hud->CallMethodWith(path, method, arguments);
}

// An empty name plays nothing, so callers may pass an optional event unchecked.
void PlaySound(const std::string& event) {
    if (!event.empty()) core::audio::AudioEvent(event).Post();
}

void AddCareHighlight(const boost::intrusive_ptr<lumora::scene::ISceneNode>& node) {
    if (OnHomeIsland() && node) Markers().nodes.push_back(node);
}

void FocusCareCamera(const lumora::core::vector3df& position) {
    if (!OnHomeIsland()) return;
    Markers().focus = position;
    Markers().focused = true;
}

void ClearCareHighlights() {
    if (!OnHomeIsland()) return;
    Markers().nodes.clear();
    // The position itself stays; the flag alone decides whether it counts.
    Markers().focused = false;
}

// Returns the live list, so a later add or clear changes what the caller sees and ends its
// iterators.
const std::vector<boost::intrusive_ptr<lumora::scene::ISceneNode>>& GetCareHighlights() {
    return Markers().nodes;
}

// Writes the position even when the answer is false, so callers must test the result before using
// it.
bool GetCareFocus(lumora::core::vector3df& position) {
    position = Markers().focus;
    return Markers().focused;
}

void OpenOptionsMenu(int32_t helpArg1, int32_t helpArg2) {
    CallClip("menu_options", "setHelp", {plume::ASValue(helpArg1), plume::ASValue(helpArg2)});
}

// Two clips take part: "ShopMenu" is opened on the category first, then "shop_all" gets the start
// index.
void OpenShopMenu(const std::string& category, int32_t startIndex) {
    CallClip("ShopMenu", "open", {plume::ASValue(category.c_str())});
    CallClip("shop_all", "indexToStartAtInShop", {plume::ASValue(startIndex)});
}

void OpenBagMenu(int32_t tab) {
    CallClip("BagMenu", "open", {plume::ASValue(tab)});
}

void LoginForNeighboursMenu() {
    CallClip("menu_neighbours", "loginAndOpen");
}

void SetHudMapMode() {
    if (OnHomeIsland()) CallClip("bottomBar", "changeMode", {plume::ASValue("Map")});
}

void OpenBottomBarMenu() {
    CallClip("bottomBar", "openingMenu");
}

// Button 3 lights "shop"; -1 and 6 are out of range and ignored.
void HighlightBottomBarButton(int32_t button, bool on) {
    if (button < 0 || button >= int32_t(std::size(kBottomBarButtons))) return;
    CallClip("bottomBar", "menuHighlight", {plume::ASValue(kBottomBarButtons[button]), plume::ASValue(on)});
}

// The highlight is a child clip of the given path: "bottomBar.btn_menu" shows or hides
// "bottomBar.btn_menu.highlight".
void SetClipHighlight(const std::string& path, bool on) {
    SetClipVisible(path + ".highlight", on);
}

void HighlightMenuButton(bool on) {
    SetClipHighlight(kMenuButton, on);
}

// GoalTask::Skip passes the out-of-cash text here as the description; without a shop nothing
// opens.
void OpenHardCashShop(const std::string& description) {
    GameServices* game = GameServices::Get();
    if (Shop* shop = game ? game->GetShop() : nullptr) shop->OpenHardCashShop(false, 0, description);
}

} // namespace goalscreens
