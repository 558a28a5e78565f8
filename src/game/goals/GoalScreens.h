#pragma once

#include "plume/ASValue.h"

#include "lumora/math/Vector3d.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace lumora::scene {
class ISceneNode;
}

// The HUD and menu glue of goals, achievements and locate actions: each operation acts on the HUD's
// clips by their paths (through the HUD, on its movie), so the goals never hold a menu.
namespace goalscreens {

constexpr int32_t kStoryButton = 2;
constexpr int32_t kFriendsButton = 1;
constexpr int32_t kShopButton = 3;
constexpr int32_t kEditButton = 4;

// The HUD's clips by their paths.
void SetClipEnabled(const std::string& path, bool enabled);
void SetClipVisible(const std::string& path, bool visible);
void PlayClipLabel(const std::string& path, const std::string& label);
void GotoClipFrame(const std::string& path, int32_t frame);
void SetFieldText(const std::string& path, const std::string& text);
// A method of the HUD clip at the path; flags go as booleans, numbers as numbers.
void CallClip(const std::string& path, const std::string& method,
              const std::vector<plume::ASValue>& arguments = {});

void PlaySound(const std::string& event);

// Care-mode locate markers on the home island (nothing on a visit): the care mode draws them and
// glides its camera to the focus.
void AddCareHighlight(const boost::intrusive_ptr<lumora::scene::ISceneNode>& node);
void FocusCareCamera(const lumora::core::vector3df& position);
void ClearCareHighlights();
const std::vector<boost::intrusive_ptr<lumora::scene::ISceneNode>>& GetCareHighlights();
bool GetCareFocus(lumora::core::vector3df& position);

// Menus the locate actions open.
void OpenOptionsMenu(int32_t helpArg1, int32_t helpArg2);
void OpenShopMenu(const std::string& category, int32_t startIndex);
void OpenBagMenu(int32_t tab);
void LoginForNeighboursMenu();
void SetHudMapMode();
void OpenBottomBarMenu();
void HighlightBottomBarButton(int32_t button, bool on);
// Shows or hides the child clip "highlight" of the clip at the path.
void SetClipHighlight(const std::string& path, bool on);
void HighlightMenuButton(bool on);
void OpenHardCashShop(const std::string& description);

} // namespace goalscreens
