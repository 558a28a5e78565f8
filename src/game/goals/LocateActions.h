#pragma once

#include "game/goals/LocateAction.h"

#include <cstdint>
#include <string>

// The locate actions, by family: help pages, bottom-bar buttons, menus and modes, the shop, island
// objects, monsters and the campaign map.

class HelpPageLocateAction : public LocateAction {
public:
    HelpPageLocateAction(int32_t helpArg1, int32_t helpArg2) : helpArg1(helpArg1), helpArg2(helpArg2) {}
    void Run(RequirementBase& requirement) override;
    int32_t helpArg1;
    int32_t helpArg2;
};

// Opens the bottom bar and highlights one of its buttons.
class BottomBarLocateAction : public LocateAction {
public:
    explicit BottomBarLocateAction(int32_t button) : button_(button) {}
    void Run(RequirementBase& requirement) override;

private:
    int32_t button_;
};

class StoryButtonLocateAction : public BottomBarLocateAction {
public:
    StoryButtonLocateAction();
};
class ShopButtonLocateAction : public BottomBarLocateAction {
public:
    ShopButtonLocateAction();
};
class EditButtonLocateAction : public BottomBarLocateAction {
public:
    EditButtonLocateAction();
};
class FriendsButtonLocateAction : public BottomBarLocateAction {
public:
    FriendsButtonLocateAction();
};

#define GOALS_LOCATE_ACTION(Name)                                                                            \
    class Name : public LocateAction {                                                                       \
    public:                                                                                                  \
        void Run(RequirementBase& requirement) override;                                                     \
    }

GOALS_LOCATE_ACTION(MenuButtonLocateAction);
GOALS_LOCATE_ACTION(BagLocateAction);
GOALS_LOCATE_ACTION(NeighboursLocateAction);
GOALS_LOCATE_ACTION(LotteryLocateAction);
GOALS_LOCATE_ACTION(MonsterShopLocateAction);
GOALS_LOCATE_ACTION(DecorationShopLocateAction);
GOALS_LOCATE_ACTION(BuildingCategoryShopLocateAction);
GOALS_LOCATE_ACTION(ShopItemLocateAction);
GOALS_LOCATE_ACTION(ShopCategoryInfoLocateAction);
GOALS_LOCATE_ACTION(MonsterElementLocateAction);
GOALS_LOCATE_ACTION(CoinMakerLocateAction);
GOALS_LOCATE_ACTION(CoinMakerByIdLocateAction);
GOALS_LOCATE_ACTION(ItemByIdLocateAction);
GOALS_LOCATE_ACTION(LandExpansionLocateAction);
GOALS_LOCATE_ACTION(MonsterLocateAction);
GOALS_LOCATE_ACTION(MonsterCloseUpLocateAction);
GOALS_LOCATE_ACTION(MissionLocateAction);
GOALS_LOCATE_ACTION(EncounterLocateAction);
GOALS_LOCATE_ACTION(LatestMissionLocateAction);
GOALS_LOCATE_ACTION(MapLocationLocateAction);

#undef GOALS_LOCATE_ACTION

namespace locate {

// The subcategory of the monster shop whose owned monsters the listing leaves out.
constexpr const char* kMonsterSubcategory = "x8931c60-ffe2-11e0-be50-0800200c9a66";

// Opens the shop on the monster category at the wanted item, counting out the owned monsters
// listed before it.
void OpenMonsterShopAtItem(const std::string& contentId);

} // namespace locate
