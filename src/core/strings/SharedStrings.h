/*
 * Supplies compile-time texts for the fields of descriptions and for sound events; it holds no
 * changing state. An event's identifier and its text are spelled alike, with one exception noted
 * at its line, while a kKey name drops that prefix and starts with a small letter, so
 * kKeyJumpDistance holds "jumpDistance". General events are written in capitals and the events of
 * single monsters in small letters. Being inline, each array is one object for the whole program.
 * The path strings share this namespace, so a new name must differ from theirs as well.
 */
#pragma once

#include "core/strings/PathStrings.h"

// The game's shared texts: description keys and the names of the sound events it plays. Each text is
// exact, blanks included.
namespace strings {

// Description keys.
inline constexpr char kKeyAnimations[] = "animations";
// These are character arrays: == between one and another pointer compares addresses, so compare
// the characters, for instance through std::string.
inline constexpr char kKeyAdultIdles[] = "adultIdles";
inline constexpr char kKeyAttacks[] = "attacks";
inline constexpr char kKeyCriticals[] = "criticals";
// A key of its own beside "animations"; a search by prefix for "anim" would find both.
inline constexpr char kKeyAnim[] = "anim";
inline constexpr char kKeyFile[] = "file";
inline constexpr char kKeyProb[] = "prob";
inline constexpr char kKeyGroup[] = "group";
// "ID" is in capitals here and in "impactID"; a lookup that heeds case does not find
// "projectileId".
inline constexpr char kKeyProjectileID[] = "projectileID";
inline constexpr char kKeyJumpDistance[] = "jumpDistance";
inline constexpr char kKeyImpactID[] = "impactID";
// "task" and "action" are short, common words, so look for them as whole keys and not as parts of
// a longer text.
inline constexpr char kKeyTask[] = "task";
inline constexpr char kKeyAction[] = "action";

// Music.
inline constexpr char EVT_MUSIC_TITLE[] = "EVT_MUSIC_TITLE";
// The prefix EVT_MUSIC_ does not mark music alone: the sounds of the music slider, further down,
// begin with it too.
inline constexpr char EVT_MUSIC_CARE[] = "EVT_MUSIC_CARE";
inline constexpr char EVT_MUSIC_COMBAT[] = "EVT_MUSIC_COMBAT";
// PRE stands before COMBAT, so this text does not begin with EVT_MUSIC_COMBAT and a prefix test
// keeps the two apart.
inline constexpr char EVT_MUSIC_PRE_COMBAT[] = "EVT_MUSIC_PRE_COMBAT";

// Level-up, defeat, victory, end of combat, evolution.
inline constexpr char EVT_PLAYER_LEVEL_UP[] = "EVT_PLAYER_LEVEL_UP";
// Defeat and victory carry no family prefix; they can be found by their full names only.
inline constexpr char EVT_DEFEAT[] = "EVT_DEFEAT";
inline constexpr char EVT_VICTORY[] = "EVT_VICTORY";
// Separate from EVT_VICTORY, EVT_DEFEAT and the later EVT_BATTLE_COMPLETE; the four texts are not
// interchangeable.
inline constexpr char EVT_COMBAT_ENDING[] = "EVT_COMBAT_ENDING";
// Differs from EVT_MONSTER_ANIM_EVOLVE, listed with the monster animations, by the ANIM part
// alone.
inline constexpr char EVT_MONSTER_EVOLVE[] = "EVT_MONSTER_EVOLVE";

// Ambience.
inline constexpr char EVT_AMB_VILLAGE[] = "EVT_AMB_VILLAGE";
// Keep the underscore when matching the ambience family: EVT_AMB without it also fits
// EVT_AMBULANCE_GUYS.
inline constexpr char EVT_AMB_ZOOMOUT[] = "EVT_AMB_ZOOMOUT";
// The ending 2D is part of the event's name; there is no shorter ocean event in this list.
inline constexpr char EVT_AMB_OCEAN_2D[] = "EVT_AMB_OCEAN_2D";

// Coin makers.
inline constexpr char EVT_COINMKR_ASI_WATERMILL[] = "EVT_COINMKR_ASI_WATERMILL";
// Coin makers have four parts between underscores: EVT, COINMKR, a group of three letters and the
// building. Habitats are built in the same way.
inline constexpr char EVT_COINMKR_MED_ALCHEMIST[] = "EVT_COINMKR_MED_ALCHEMIST";
inline constexpr char EVT_COINMKR_MED_FARM[] = "EVT_COINMKR_MED_FARM";
// The coin makers use the groups ASI and MED; the habitats below add DES.
inline constexpr char EVT_COINMKR_MED_WINDMILL[] = "EVT_COINMKR_MED_WINDMILL";

// Habitats.
inline constexpr char EVT_HABITAT_ASI_BASSIN[] = "EVT_HABITAT_ASI_BASSIN";
// Event names are no guide to a monster's own sounds: those are kept per monster at the end, in
// small letters.
inline constexpr char EVT_HABITAT_ASI_DRAGON[] = "EVT_HABITAT_ASI_DRAGON";
// Written as one word, which keeps the name at four parts; a further underscore would make it a
// different text.
inline constexpr char EVT_HABITAT_ASI_HOTSPRINGS[] = "EVT_HABITAT_ASI_HOTSPRINGS";
inline constexpr char EVT_HABITAT_ASI_RAVINE[] = "EVT_HABITAT_ASI_RAVINE";
// Also one word after the group, like HOTSPRINGS, so the building is still the fourth part.
inline constexpr char EVT_HABITAT_DES_BABYLONGARDENS[] = "EVT_HABITAT_DES_BABYLONGARDENS";
inline constexpr char EVT_HABITAT_DES_CAMP[] = "EVT_HABITAT_DES_CAMP";
inline constexpr char EVT_HABITAT_DES_OASIS[] = "EVT_HABITAT_DES_OASIS";
// From here on the habitats belong to the group MED, which the coin makers use as well.
inline constexpr char EVT_HABITAT_MED_CLEARING[] = "EVT_HABITAT_MED_CLEARING";
inline constexpr char EVT_HABITAT_MED_DUNGEON[] = "EVT_HABITAT_MED_DUNGEON";
inline constexpr char EVT_HABITAT_MED_FOUNTAIN[] = "EVT_HABITAT_MED_FOUNTAIN";
inline constexpr char EVT_HABITAT_MED_LAKE[] = "EVT_HABITAT_MED_LAKE";
inline constexpr char EVT_HABITAT_MED_TOWER[] = "EVT_HABITAT_MED_TOWER";

// Baby monsters.
inline constexpr char EVT_BABY_ANIM_CUDDLE[] = "EVT_BABY_ANIM_CUDDLE";
// EVT_MONSTER_ANIM_EAT is a separate event, so a baby and a grown monster need different constants
// for the same act.
inline constexpr char EVT_BABY_ANIM_EAT[] = "EVT_BABY_ANIM_EAT";
// FUN exists for babies and for monsters, while CUDDLE, GROW and HAPPY are in the baby family
// only.
inline constexpr char EVT_BABY_ANIM_FUN[] = "EVT_BABY_ANIM_FUN";
inline constexpr char EVT_BABY_ANIM_GROW[] = "EVT_BABY_ANIM_GROW";
inline constexpr char EVT_BABY_ANIM_HAPPY[] = "EVT_BABY_ANIM_HAPPY";
// The one baby event without ANIM: a text put together from "EVT_BABY_ANIM_" and "BORED" matches
// nothing here.
inline constexpr char EVT_BABY_BORED[] = "EVT_BABY_BORED";

// Care list and care screen.
inline constexpr char EVT_CARE_LIST_CLOSES[] = "EVT_CARE_LIST_CLOSES";
// The care and info lists use OPENS and CLOSES, whereas the shop, the goals and the main menu use
// OPEN and CLOSE.
inline constexpr char EVT_CARE_LIST_OPENS[] = "EVT_CARE_LIST_OPENS";
// ZOOMIN and ZOOMOUT are single words. EVT_AMB_ZOOMOUT has the same ending but belongs to the
// ambience.
inline constexpr char EVT_CARE_SCREEN_ZOOMIN[] = "EVT_CARE_SCREEN_ZOOMIN";
inline constexpr char EVT_CARE_SCREEN_ZOOMOUT[] = "EVT_CARE_SCREEN_ZOOMOUT";

// Eggs.
inline constexpr char EVT_EGG_OPENS[] = "EVT_EGG_OPENS";
// EVT_EGG_ONMAP shares this prefix and is listed with the shop, so a change to the egg events has
// two places to visit.
inline constexpr char EVT_EGG_READY[] = "EVT_EGG_READY";
inline constexpr char EVT_EGG_THERMO_COMPLETE[] = "EVT_EGG_THERMO_COMPLETE";
// FILLING and COMPLETE are two events under EVT_EGG_THERMO_, apart from EVT_EGG_READY.
inline constexpr char EVT_EGG_THERMO_FILLING[] = "EVT_EGG_THERMO_FILLING";

// Info list.
inline constexpr char EVT_INFO_LIST_CLOSES[] = "EVT_INFO_LIST_CLOSES";
// Mirrors the pair of the care list; the two pairs differ in CARE and INFO alone, which makes them
// easy to swap by mistake.
inline constexpr char EVT_INFO_LIST_OPENS[] = "EVT_INFO_LIST_OPENS";

// Monster animations and renaming.
inline constexpr char EVT_MONSTER_ANIM_EAT[] = "EVT_MONSTER_ANIM_EAT";
// The ANIM family goes on in the battle group with DEAD, HURT, JUMP and LAND; look there before
// adding a monster animation.
inline constexpr char EVT_MONSTER_ANIM_EVOLVE[] = "EVT_MONSTER_ANIM_EVOLVE";
inline constexpr char EVT_MONSTER_ANIM_FUN[] = "EVT_MONSTER_ANIM_FUN";
// A general event. Several monsters also have a training sound of their own, ending in "train" or
// "training".
inline constexpr char EVT_MONSTER_ANIM_TRAIN[] = "EVT_MONSTER_ANIM_TRAIN";
inline constexpr char EVT_MONSTER_ANIM_WASH[] = "EVT_MONSTER_ANIM_WASH";
// EXIT and CONFIRM are different events of renaming, so leaving and accepting can sound different.
inline constexpr char EVT_MONSTER_RENAME_EXIT[] = "EVT_MONSTER_RENAME_EXIT";
// KBOFF and KBON differ by their last letters only; check which one is meant when editing a call.
inline constexpr char EVT_MONSTER_RENAME_KBOFF[] = "EVT_MONSTER_RENAME_KBOFF";
inline constexpr char EVT_MONSTER_RENAME_KBON[] = "EVT_MONSTER_RENAME_KBON";
inline constexpr char EVT_MONSTER_RENAME_SELECT[] = "EVT_MONSTER_RENAME_SELECT";
// Not the same text as EVT_DEFAULT_CONFIRM; renaming has its own family throughout.
inline constexpr char EVT_MONSTER_RENAME_CONFIRM[] = "EVT_MONSTER_RENAME_CONFIRM";

// Battle.
inline constexpr char EVT_BATTLE_COMPLETE[] = "EVT_BATTLE_COMPLETE";
// Four events make up the critical family: APPEAR, CLICK, HIT and SUCCESS. Each has to be named in
// full, as no event is called just EVT_CRITICAL.
inline constexpr char EVT_CRITICAL_APPEAR[] = "EVT_CRITICAL_APPEAR";
inline constexpr char EVT_CRITICAL_CLICK[] = "EVT_CRITICAL_CLICK";
inline constexpr char EVT_CRITICAL_HIT[] = "EVT_CRITICAL_HIT";
// SUCCESS is distinct from HIT, so playing one does not stand for the other.
inline constexpr char EVT_CRITICAL_SUCCESS[] = "EVT_CRITICAL_SUCCESS";
// LEVELUP is one word here but two in EVT_PLAYER_LEVEL_UP, so a search for either spelling misses
// the other.
inline constexpr char EVT_LEVELUP_SPLASH_CONTINUE[] = "EVT_LEVELUP_SPLASH_CONTINUE";
inline constexpr char EVT_LEVELUP_SPLASH_SHARE[] = "EVT_LEVELUP_SPLASH_SHARE";
// Part of the EVT_MONSTER_ANIM_ family begun above. The monsters' own events use "ko" and have no
// "dead".
inline constexpr char EVT_MONSTER_ANIM_DEAD[] = "EVT_MONSTER_ANIM_DEAD";
// Begins like the ambience names, yet lacks the underscore after AMB and is listed with the
// battle.
inline constexpr char EVT_AMBULANCE_GUYS[] = "EVT_AMBULANCE_GUYS";
// A general hurt event; with the exception of digster, the monsters listed below also have a hurt
// event of their own.
inline constexpr char EVT_MONSTER_ANIM_HURT[] = "EVT_MONSTER_ANIM_HURT";
inline constexpr char EVT_MONSTER_ANIM_JUMP[] = "EVT_MONSTER_ANIM_JUMP";
// JUMP and LAND are two events. The battle map has a similar pair for its pin, PINJUMP and
// PINLAND.
inline constexpr char EVT_MONSTER_ANIM_LAND[] = "EVT_MONSTER_ANIM_LAND";
// Shares no prefix with EVT_VICTORY, so code that handles victory sounds by prefix has to name
// this one separately.
inline constexpr char EVT_YOUWIN_CONFETTI[] = "EVT_YOUWIN_CONFETTI";

// Power-ups and revive.
inline constexpr char EVT_POWERUP_ATTACK[] = "EVT_POWERUP_ATTACK";
// POWERUP is one word, and its three events end in ATTACK, DEFENSE and HEALTH. DEFENSE is spelled
// with an S.
inline constexpr char EVT_POWERUP_DEFENSE[] = "EVT_POWERUP_DEFENSE";
inline constexpr char EVT_POWERUP_HEALTH[] = "EVT_POWERUP_HEALTH";
// The revive family has CONFIRM and EXIT where the similar recover family, further down, has YES
// and BACK.
inline constexpr char EVT_REVIVE_APPEAR[] = "EVT_REVIVE_APPEAR";
inline constexpr char EVT_REVIVE_CLICK[] = "EVT_REVIVE_CLICK";
inline constexpr char EVT_REVIVE_CONFIRM[] = "EVT_REVIVE_CONFIRM";
// EXIT is the form used here and for renaming, options and battle setup; other screens say CLOSE,
// BACK or QUIT.
inline constexpr char EVT_REVIVE_EXIT[] = "EVT_REVIVE_EXIT";

// Collecting, rewards, spending, tutorial.
inline constexpr char EVT_CARE_COLLECT_CRYSTAL[] = "EVT_CARE_COLLECT_CRYSTAL";
// Carries the care prefix although it is listed with the collecting events; matching EVT_CARE_
// finds it together with the list and screen sounds.
inline constexpr char EVT_CARE_ITEM_SELECTED[] = "EVT_CARE_ITEM_SELECTED";
// EVT_LOTTERY_GOLD is another event with the same ending, so the family has to be part of any
// match.
inline constexpr char EVT_COLLECT_GOLD[] = "EVT_COLLECT_GOLD";
inline constexpr char EVT_COLLECT_STAR[] = "EVT_COLLECT_STAR";
// Names a reward being released; collecting has separate events for gold, star and crystal.
inline constexpr char EVT_REWARD_RELEASED[] = "EVT_REWARD_RELEASED";
inline constexpr char EVT_SPEND_CONFIRM[] = "EVT_SPEND_CONFIRM";
// OUTOFCASH is one word. The goals have a comparable event of their own, EVT_GOALS_SKIP_NOCASH.
inline constexpr char EVT_SPEND_OUTOFCASH[] = "EVT_SPEND_OUTOFCASH";
// OFF is listed before ON, in alphabetical order; the order of these lines has no effect on the
// program.
inline constexpr char EVT_TUTORIAL_OFF[] = "EVT_TUTORIAL_OFF";
inline constexpr char EVT_TUTORIAL_ON[] = "EVT_TUTORIAL_ON";
// No ANIM part, so a match on EVT_MONSTER_ANIM_ passes over it.
inline constexpr char EVT_MONSTER_WOBBLE[] = "EVT_MONSTER_WOBBLE";

// Default buttons, mail, achievements, tiles.
inline constexpr char EVT_DEFAULT_CONFIRM[] = "EVT_DEFAULT_CONFIRM";
// Screens with their own cancel event, such as edit mode, do not share this text.
inline constexpr char EVT_DEFAULT_CANCEL[] = "EVT_DEFAULT_CANCEL";
// The text ends in a blank that the identifier cannot show. Its length is 13 characters, not 12,
// and a trimmed copy no longer compares equal to it.
inline constexpr char EVT_GOT_MAIL[] = "EVT_GOT_MAIL ";
// No blank at the end here, unlike the event above.
inline constexpr char EVT_MAIL_BUTTON[] = "EVT_MAIL_BUTTON";
inline constexpr char EVT_ACHIEVEMENT_POPUP[] = "EVT_ACHIEVEMENT_POPUP";
// Kept apart from the other EVT_MOVE_MONSTER_ events, which follow the lottery.
inline constexpr char EVT_MOVE_MONSTER_MATCHED[] = "EVT_MOVE_MONSTER_MATCHED";
inline constexpr char EVT_BUY_TILE[] = "EVT_BUY_TILE";

// Lottery.
inline constexpr char EVT_LOTTERY_POPUP[] = "EVT_LOTTERY_POPUP";
// The lottery's events share EVT_LOTTERY_, apart from two at the end of the group that put the
// verb first.
inline constexpr char EVT_LOTTERY_BELL[] = "EVT_LOTTERY_BELL";
// ARRIVES is paired with AWAY, so the second name cannot be formed by analogy with the first.
inline constexpr char EVT_LOTTERY_BOAT_ARRIVES[] = "EVT_LOTTERY_BOAT_ARRIVES";
inline constexpr char EVT_LOTTERY_BOAT_AWAY[] = "EVT_LOTTERY_BOAT_AWAY";
// START, SEARCH and END are three separate events for the crane.
inline constexpr char EVT_LOTTERY_CRANE_START[] = "EVT_LOTTERY_CRANE_START";
inline constexpr char EVT_LOTTERY_CRANE_SEARCH[] = "EVT_LOTTERY_CRANE_SEARCH";
inline constexpr char EVT_LOTTERY_CRANE_END[] = "EVT_LOTTERY_CRANE_END";
// WOOD, SILVER and GOLD are three events that differ in the last part alone; there is no common
// event for them to fall back on here.
inline constexpr char EVT_LOTTERY_WOOD[] = "EVT_LOTTERY_WOOD";
inline constexpr char EVT_LOTTERY_SILVER[] = "EVT_LOTTERY_SILVER";
inline constexpr char EVT_LOTTERY_GOLD[] = "EVT_LOTTERY_GOLD";
// The verb comes first, as in the other EVT_QUIT_ names, so matching EVT_LOTTERY_ finds neither
// this nor EVT_ACCEPT_LOTTERY.
inline constexpr char EVT_QUIT_LOTTERY[] = "EVT_QUIT_LOTTERY";
inline constexpr char EVT_ACCEPT_LOTTERY[] = "EVT_ACCEPT_LOTTERY";

// Moving monsters, expanding land.
inline constexpr char EVT_MOVE_MONSTER_FAIL[] = "EVT_MOVE_MONSTER_FAIL";
// GREEN and RED, like FAIL and SUCCESS, also exist in edit mode as EVT_EDIT_ events; moving a
// monster and editing use different texts.
inline constexpr char EVT_MOVE_MONSTER_GREEN[] = "EVT_MOVE_MONSTER_GREEN";
// PICKUP has no counterpart in edit mode.
inline constexpr char EVT_MOVE_MONSTER_PICKUP[] = "EVT_MOVE_MONSTER_PICKUP";
inline constexpr char EVT_MOVE_MONSTER_RED[] = "EVT_MOVE_MONSTER_RED";
inline constexpr char EVT_MOVE_MONSTER_SUCCESS[] = "EVT_MOVE_MONSTER_SUCCESS";
// SHOW and HIDE are the pair used for expanding land, not OPEN and CLOSE.
inline constexpr char EVT_EXPAND_LAND_SHOW[] = "EVT_EXPAND_LAND_SHOW";
inline constexpr char EVT_EXPAND_LAND_HIDE[] = "EVT_EXPAND_LAND_HIDE";

// Goals.
inline constexpr char EVT_GOALS_CLOSE[] = "EVT_GOALS_CLOSE";
// COLLECT follows the family name here, while EVT_COLLECT_GOLD and EVT_COLLECT_STAR put it first.
inline constexpr char EVT_GOALS_COLLECT[] = "EVT_GOALS_COLLECT";
inline constexpr char EVT_GOALS_OPEN[] = "EVT_GOALS_OPEN";
// POPOUT and POPUP are distinct from CLOSE and OPEN, so the goals have two pairs that must not be
// mixed.
inline constexpr char EVT_GOALS_POPOUT[] = "EVT_GOALS_POPOUT";
inline constexpr char EVT_GOALS_POPUP[] = "EVT_GOALS_POPUP";
inline constexpr char EVT_GOALS_SELECT[] = "EVT_GOALS_SELECT";
inline constexpr char EVT_GOALS_SHOWME[] = "EVT_GOALS_SHOWME";
// This text is the beginning of EVT_GOALS_SKIP_NOCASH; compare whole names, or the two are taken
// for one.
inline constexpr char EVT_GOALS_SKIP[] = "EVT_GOALS_SKIP";
inline constexpr char EVT_GOALS_SKIP_NOCASH[] = "EVT_GOALS_SKIP_NOCASH";
// COMPLETED has a D at the end, unlike EVT_BATTLE_COMPLETE and EVT_EGG_THERMO_COMPLETE.
inline constexpr char EVT_GOALS_COMPLETED[] = "EVT_GOALS_COMPLETED";

// Main menu, options, volume and music sliders.
inline constexpr char EVT_MAIN_OPEN[] = "EVT_MAIN_OPEN";
// The main menu, the shop and the goals each have a close event of their own.
inline constexpr char EVT_MAIN_CLOSE[] = "EVT_MAIN_CLOSE";
inline constexpr char EVT_MAIN_SELECT[] = "EVT_MAIN_SELECT";
inline constexpr char EVT_OPTIONS_TAB[] = "EVT_OPTIONS_TAB";
// The options have an EXIT event but no matching open event in this list.
inline constexpr char EVT_OPTIONS_EXIT[] = "EVT_OPTIONS_EXIT";
inline constexpr char EVT_OPTIONS_TOGGLE[] = "EVT_OPTIONS_TOGGLE";
inline constexpr char EVT_VOL_SLIDER_HOLD[] = "EVT_VOL_SLIDER_HOLD";
inline constexpr char EVT_VOL_SLIDER_RELEASE[] = "EVT_VOL_SLIDER_RELEASE";
// The volume slider has this third event; the music slider below has HOLD and RELEASE only.
inline constexpr char EVT_VOL_SLIDER_KEYSOUND[] = "EVT_VOL_SLIDER_KEYSOUND";
// Starts with EVT_MUSIC_ but is a sound of the options; code that treats that prefix as music
// would include it.
inline constexpr char EVT_MUSIC_SLIDER_HOLD[] = "EVT_MUSIC_SLIDER_HOLD";
inline constexpr char EVT_MUSIC_SLIDER_RELEASE[] = "EVT_MUSIC_SLIDER_RELEASE";

// World and battle map.
inline constexpr char EVT_WORLD_ADDFRIEND[] = "EVT_WORLD_ADDFRIEND";
// MAPBACKFROM is written without underscores inside, as are MAPGO, MAPMOVE and MAPSELECT.
inline constexpr char EVT_BATTLE_MAPBACKFROM[] = "EVT_BATTLE_MAPBACKFROM";
inline constexpr char EVT_BATTLE_MAPGO[] = "EVT_BATTLE_MAPGO";
// An underscore before ON, but none before SCROLL in the next name; copy these texts as they are.
inline constexpr char EVT_BATTLE_MAPINFO_ON[] = "EVT_BATTLE_MAPINFO_ON";
inline constexpr char EVT_BATTLE_MAPINFOSCROLL[] = "EVT_BATTLE_MAPINFOSCROLL";
inline constexpr char EVT_BATTLE_MAPMOVE[] = "EVT_BATTLE_MAPMOVE";
inline constexpr char EVT_BATTLE_MAPSELECT[] = "EVT_BATTLE_MAPSELECT";
// Three map events do have the underscore after MAP: the two of the pin and NEW. Matching
// EVT_BATTLE_MAP finds both spellings, EVT_BATTLE_MAP_ these three alone.
inline constexpr char EVT_BATTLE_MAP_PINJUMP[] = "EVT_BATTLE_MAP_PINJUMP";
inline constexpr char EVT_BATTLE_MAP_PINLAND[] = "EVT_BATTLE_MAP_PINLAND";
inline constexpr char EVT_BATTLE_MAP_NEW[] = "EVT_BATTLE_MAP_NEW";

// Islands, monsters, selector, recovery.
inline constexpr char EVT_ISLANDS_POPUP[] = "EVT_ISLANDS_POPUP";
// REMOVE and ADD concern monsters in general and have no ANIM part.
inline constexpr char EVT_MONSTER_REMOVE[] = "EVT_MONSTER_REMOVE";
inline constexpr char EVT_MONSTER_ADD[] = "EVT_MONSTER_ADD";
// Begins with EVT_MOVE_ like the monster moves, so match EVT_MOVE_MONSTER_ when only those are
// wanted.
inline constexpr char EVT_MOVE_SELECTOR[] = "EVT_MOVE_SELECTOR";
inline constexpr char EVT_RECOVER_APPEAR[] = "EVT_RECOVER_APPEAR";
// YES accepts here, where the revive family has CONFIRM.
inline constexpr char EVT_RECOVER_YES[] = "EVT_RECOVER_YES";
inline constexpr char EVT_RECOVER_BACK[] = "EVT_RECOVER_BACK";

// Battle screens and pause.
inline constexpr char EVT_BATTLE_COMPLETE_CLOSE[] = "EVT_BATTLE_COMPLETE_CLOSE";
// The dialog has APPEAR, DISAPPEAR and START; as START is a separate event, it does not follow
// from APPEAR.
inline constexpr char EVT_BATTLE_DIALOG_APPEAR[] = "EVT_BATTLE_DIALOG_APPEAR";
inline constexpr char EVT_BATTLE_DIALOG_DISAPPEAR[] = "EVT_BATTLE_DIALOG_DISAPPEAR";
inline constexpr char EVT_BATTLE_DIALOG_START[] = "EVT_BATTLE_DIALOG_START";
// The longer EVT_BATTLE_DIALOG_APPEAR has the same ending, so a match on APPEAR alone is
// ambiguous.
inline constexpr char EVT_BATTLE_FIGHT_APPEAR[] = "EVT_BATTLE_FIGHT_APPEAR";
inline constexpr char EVT_BATTLE_SCROLL[] = "EVT_BATTLE_SCROLL";
inline constexpr char EVT_BATTLE_SETUP_EXIT[] = "EVT_BATTLE_SETUP_EXIT";
inline constexpr char EVT_BATTLE_SNAP[] = "EVT_BATTLE_SNAP";
// Pausing itself is named under EVT_BATTLE_, whereas the choices in the pause begin with
// EVT_PAUSE_.
inline constexpr char EVT_BATTLE_PAUSED[] = "EVT_BATTLE_PAUSED";
inline constexpr char EVT_PAUSE_RESUME[] = "EVT_PAUSE_RESUME";
inline constexpr char EVT_PAUSE_SURRENDER[] = "EVT_PAUSE_SURRENDER";
inline constexpr char EVT_PAUSE_HELP[] = "EVT_PAUSE_HELP";

// Bag and shop.
inline constexpr char EVT_QUIT_BAG[] = "EVT_QUIT_BAG";
// The shop closes with CLOSE, while the bag listed beside it has a QUIT event.
inline constexpr char EVT_SHOP_CLOSE[] = "EVT_SHOP_CLOSE";
inline constexpr char EVT_SHOP_LOCKED[] = "EVT_SHOP_LOCKED";
inline constexpr char EVT_SHOP_OPEN[] = "EVT_SHOP_OPEN";
// Scrolling the categories and scrolling the items are two events; neither text begins with the
// other.
inline constexpr char EVT_SHOP_SCROLL_CATEGORY[] = "EVT_SHOP_SCROLL_CATEGORY";
inline constexpr char EVT_SHOP_SCROLL_ITEMS[] = "EVT_SHOP_SCROLL_ITEMS";
// An egg event among the shop's: matching EVT_SHOP_ does not find it.
inline constexpr char EVT_EGG_ONMAP[] = "EVT_EGG_ONMAP";
// OPEN and BACK are the pair of the shop's confirmation; edit mode has POPUP and OK for its own.
inline constexpr char EVT_SHOP_CONFIRM_OPEN[] = "EVT_SHOP_CONFIRM_OPEN";
inline constexpr char EVT_SHOP_CONFIRM_BACK[] = "EVT_SHOP_CONFIRM_BACK";
inline constexpr char EVT_SHOP_SELECT[] = "EVT_SHOP_SELECT";
// The social screens have their own FLIP_CARD event, so the family decides which one is meant.
inline constexpr char EVT_SHOP_FLIP_CARD[] = "EVT_SHOP_FLIP_CARD";

// Top bar and hard-currency shop.
inline constexpr char EVT_TOP_BAR_BUTTON[] = "EVT_TOP_BAR_BUTTON";
// The hard-currency shop begins with EVT_HARD_CASH_SHOP_, so matching EVT_SHOP_ at the start
// leaves its events out.
inline constexpr char EVT_HARD_CASH_SHOP_TAB[] = "EVT_HARD_CASH_SHOP_TAB";
inline constexpr char EVT_HARD_CASH_SHOP_OPEN[] = "EVT_HARD_CASH_SHOP_OPEN";
inline constexpr char EVT_HARD_CASH_SHOP_BUTTON[] = "EVT_HARD_CASH_SHOP_BUTTON";
// Belongs to the shop's buttons. The events of the offers themselves begin with EVT_FREE_CASH_ and
// close this list.
inline constexpr char EVT_HARD_CASH_SHOP_FREE_CASH_BUTTON[] = "EVT_HARD_CASH_SHOP_FREE_CASH_BUTTON";
inline constexpr char EVT_HARD_CASH_SHOP_EXIT[] = "EVT_HARD_CASH_SHOP_EXIT";

// Edit mode.
inline constexpr char EVT_EDIT_BOX[] = "EVT_EDIT_BOX";
// CLOSE and CANCEL are separate events of edit mode.
inline constexpr char EVT_EDIT_CLOSE[] = "EVT_EDIT_CLOSE";
inline constexpr char EVT_EDIT_COIN[] = "EVT_EDIT_COIN";
inline constexpr char EVT_EDIT_CANCEL[] = "EVT_EDIT_CANCEL";
// Edit mode repeats FAIL, GREEN, RED and SUCCESS from the monster moves under its own prefix.
inline constexpr char EVT_EDIT_FAIL[] = "EVT_EDIT_FAIL";
inline constexpr char EVT_EDIT_GREEN[] = "EVT_EDIT_GREEN";
inline constexpr char EVT_EDIT_OPEN[] = "EVT_EDIT_OPEN";
// The confirmation adds two events, POPUP and OK, to those of edit mode itself.
inline constexpr char EVT_EDIT_CONFIRM_POPUP[] = "EVT_EDIT_CONFIRM_POPUP";
inline constexpr char EVT_EDIT_CONFIRM_OK[] = "EVT_EDIT_CONFIRM_OK";
inline constexpr char EVT_EDIT_RED[] = "EVT_EDIT_RED";
inline constexpr char EVT_EDIT_ROTATE[] = "EVT_EDIT_ROTATE";
inline constexpr char EVT_EDIT_SUCCESS[] = "EVT_EDIT_SUCCESS";

// Social.
inline constexpr char EVT_SOCIAL_INVITE_FRIEND[] = "EVT_SOCIAL_INVITE_FRIEND";
// Concerns connecting from the social screens; logging in and out are the EVT_CONNECTION_ events.
inline constexpr char EVT_SOCIAL_OPEN_CONNECT[] = "EVT_SOCIAL_OPEN_CONNECT";
// EVT_SOCIAL_ACCEPT and EVT_SOCIAL_GIFT are the beginnings of the two ALL names, so a prefix test
// cannot tell one item from all of them.
inline constexpr char EVT_SOCIAL_ACCEPT_ALL[] = "EVT_SOCIAL_ACCEPT_ALL";
inline constexpr char EVT_SOCIAL_GIFT_ALL[] = "EVT_SOCIAL_GIFT_ALL";
inline constexpr char EVT_SOCIAL_FLIP_CARD[] = "EVT_SOCIAL_FLIP_CARD";
inline constexpr char EVT_SOCIAL_VISIT[] = "EVT_SOCIAL_VISIT";
inline constexpr char EVT_SOCIAL_ACCEPT[] = "EVT_SOCIAL_ACCEPT";
inline constexpr char EVT_SOCIAL_GIFT[] = "EVT_SOCIAL_GIFT";
inline constexpr char EVT_SOCIAL_ACTION[] = "EVT_SOCIAL_ACTION";
inline constexpr char EVT_SOCIAL_HOME_BUTTON[] = "EVT_SOCIAL_HOME_BUTTON";
// NEIGHBOUR is spelled with OUR here and in EVT_QUIT_NEIGHBOURS_MENU.
inline constexpr char EVT_SOCIAL_CHANGE_NEIGHBOUR[] = "EVT_SOCIAL_CHANGE_NEIGHBOUR";

// Closing menus, connection.
inline constexpr char EVT_QUIT_CONNECTION_MENU[] = "EVT_QUIT_CONNECTION_MENU";
// The three menus in this group have QUIT first and MENU last, with the menu's name between them.
inline constexpr char EVT_QUIT_NEIGHBOURS_MENU[] = "EVT_QUIT_NEIGHBOURS_MENU";
inline constexpr char EVT_QUIT_FRIENDS_MENU[] = "EVT_QUIT_FRIENDS_MENU";
// LOGIN and LOGOUT are single words under EVT_CONNECTION_.
inline constexpr char EVT_CONNECTION_LOGIN[] = "EVT_CONNECTION_LOGIN";
inline constexpr char EVT_CONNECTION_LOGOUT[] = "EVT_CONNECTION_LOGOUT";

// Arrowster.
inline constexpr char evt_arrowster_attack[] = "evt_arrowster_attack";
// The monsters' sets are not uniform. Apart from digster, each has at least happy, hurt and ko;
// check the list before building a name from a monster and an action.
inline constexpr char evt_arrowster_bored[] = "evt_arrowster_bored";
inline constexpr char evt_arrowster_eat[] = "evt_arrowster_eat";
inline constexpr char evt_arrowster_happy[] = "evt_arrowster_happy";
inline constexpr char evt_arrowster_happylong[] = "evt_arrowster_happylong";
inline constexpr char evt_arrowster_hurt[] = "evt_arrowster_hurt";
inline constexpr char evt_arrowster_ko[] = "evt_arrowster_ko";
// Begins with evt_arrowster_attack, so both names pass a prefix test for the attack.
inline constexpr char evt_arrowster_attacksfx[] = "evt_arrowster_attacksfx";

// Boomerangster.
inline constexpr char evt_boomerangster_attacklong[] = "evt_boomerangster_attacklong";
// "train" here, in calamaster and in tasterflaps; the other monsters with such an event use
// "training".
inline constexpr char evt_boomerangster_train[] = "evt_boomerangster_train";
inline constexpr char evt_boomerangster_attack[] = "evt_boomerangster_attack";
inline constexpr char evt_boomerangster_bored[] = "evt_boomerangster_bored";
inline constexpr char evt_boomerangster_eat[] = "evt_boomerangster_eat";
inline constexpr char evt_boomerangster_happy[] = "evt_boomerangster_happy";
// This monster has a short variant of happy, where arrowster has a long one.
inline constexpr char evt_boomerangster_happyshort[] = "evt_boomerangster_happyshort";
inline constexpr char evt_boomerangster_hurt[] = "evt_boomerangster_hurt";
inline constexpr char evt_boomerangster_ko[] = "evt_boomerangster_ko";
inline constexpr char evt_boomerangster_spin[] = "evt_boomerangster_spin";
inline constexpr char evt_boomerangster_head[] = "evt_boomerangster_head";

// Calamaster.
inline constexpr char evt_calamaster_attack[] = "evt_calamaster_attack";
inline constexpr char evt_calamaster_bored[] = "evt_calamaster_bored";
inline constexpr char evt_calamaster_eat[] = "evt_calamaster_eat";
inline constexpr char evt_calamaster_happy[] = "evt_calamaster_happy";
inline constexpr char evt_calamaster_hurt[] = "evt_calamaster_hurt";
inline constexpr char evt_calamaster_ko[] = "evt_calamaster_ko";
// Calamaster's cuddle event carries "_jump"; there is no plain evt_calamaster_cuddle.
inline constexpr char evt_calamaster_cuddle_jump[] = "evt_calamaster_cuddle_jump";
inline constexpr char evt_calamaster_inkspray[] = "evt_calamaster_inkspray";
inline constexpr char evt_calamaster_train[] = "evt_calamaster_train";

// Crabster.
inline constexpr char evt_crabster_attack1[] = "evt_crabster_attack1";
// Attacks are numbered 1 to 3 for this monster and for diplodoster, and neither has an event that
// ends in plain "attack".
inline constexpr char evt_crabster_attack2[] = "evt_crabster_attack2";
inline constexpr char evt_crabster_attack3[] = "evt_crabster_attack3";
inline constexpr char evt_crabster_bored[] = "evt_crabster_bored";
inline constexpr char evt_crabster_cuddle[] = "evt_crabster_cuddle";
inline constexpr char evt_crabster_eat[] = "evt_crabster_eat";
inline constexpr char evt_crabster_happy[] = "evt_crabster_happy";
inline constexpr char evt_crabster_hurt[] = "evt_crabster_hurt";
inline constexpr char evt_crabster_ko[] = "evt_crabster_ko";
inline constexpr char evt_crabster_play[] = "evt_crabster_play";
inline constexpr char evt_crabster_training[] = "evt_crabster_training";
// The same two digging names also exist for digster, as separate texts.
inline constexpr char evt_crabster_digdown[] = "evt_crabster_digdown";
inline constexpr char evt_crabster_digup[] = "evt_crabster_digup";

// Crossbowster.
inline constexpr char evt_crossbowster_attack[] = "evt_crossbowster_attack";
inline constexpr char evt_crossbowster_bored[] = "evt_crossbowster_bored";
inline constexpr char evt_crossbowster_eat[] = "evt_crossbowster_eat";
inline constexpr char evt_crossbowster_happy[] = "evt_crossbowster_happy";
// The longer variant is an event of its own beside evt_crossbowster_happy.
inline constexpr char evt_crossbowster_happylong[] = "evt_crossbowster_happylong";
inline constexpr char evt_crossbowster_hurt[] = "evt_crossbowster_hurt";
inline constexpr char evt_crossbowster_ko[] = "evt_crossbowster_ko";

// Diggster.
inline constexpr char evt_diggster_attack[] = "evt_diggster_attack";
// Spelled with a double g; digster, with one g, is a different prefix that has the digging events.
inline constexpr char evt_diggster_bored[] = "evt_diggster_bored";
inline constexpr char evt_diggster_eat[] = "evt_diggster_eat";
inline constexpr char evt_diggster_happy[] = "evt_diggster_happy";
inline constexpr char evt_diggster_hurt[] = "evt_diggster_hurt";
inline constexpr char evt_diggster_ko[] = "evt_diggster_ko";

// Diplodoster.
inline constexpr char evt_diplodoster_attack1[] = "evt_diplodoster_attack1";
// No unnumbered attack exists here, so a choice among the three has to add the number.
inline constexpr char evt_diplodoster_attack2[] = "evt_diplodoster_attack2";
inline constexpr char evt_diplodoster_attack3[] = "evt_diplodoster_attack3";
inline constexpr char evt_diplodoster_bored[] = "evt_diplodoster_bored";
inline constexpr char evt_diplodoster_cuddle[] = "evt_diplodoster_cuddle";
inline constexpr char evt_diplodoster_eat[] = "evt_diplodoster_eat";
inline constexpr char evt_diplodoster_happy[] = "evt_diplodoster_happy";
inline constexpr char evt_diplodoster_hurt[] = "evt_diplodoster_hurt";
inline constexpr char evt_diplodoster_ko[] = "evt_diplodoster_ko";
inline constexpr char evt_diplodoster_play[] = "evt_diplodoster_play";
inline constexpr char evt_diplodoster_training[] = "evt_diplodoster_training";
inline constexpr char evt_diplodoster_spray[] = "evt_diplodoster_spray";

// Dragster.
inline constexpr char evt_dragster_attack[] = "evt_dragster_attack";
// This monster's events stand in two blocks, before and after digster's.
inline constexpr char evt_dragster_attacklong[] = "evt_dragster_attacklong";
inline constexpr char evt_dragster_bored[] = "evt_dragster_bored";
inline constexpr char evt_dragster_eat[] = "evt_dragster_eat";

// Digster.
inline constexpr char evt_digster_digdown[] = "evt_digster_digdown";
// Digster has just these two events; the usual attack, bored, eat, happy, hurt and ko are missing
// from its set.
inline constexpr char evt_digster_digup[] = "evt_digster_digup";

// Dragster.
inline constexpr char evt_dragster_happylong[] = "evt_dragster_happylong";
inline constexpr char evt_dragster_happy[] = "evt_dragster_happy";
inline constexpr char evt_dragster_hurt[] = "evt_dragster_hurt";
inline constexpr char evt_dragster_ko[] = "evt_dragster_ko";
// A sound apart from the attack and attacklong events of the first block.
inline constexpr char evt_dragster_firebreath[] = "evt_dragster_firebreath";

// Honeyster.
inline constexpr char evt_honeyster_attack[] = "evt_honeyster_attack";
inline constexpr char evt_honeyster_bored[] = "evt_honeyster_bored";
inline constexpr char evt_honeyster_eat[] = "evt_honeyster_eat";
inline constexpr char evt_honeyster_happy[] = "evt_honeyster_happy";
inline constexpr char evt_honeyster_hurt[] = "evt_honeyster_hurt";
inline constexpr char evt_honeyster_ko[] = "evt_honeyster_ko";
// Short and long are set off by an underscore here, unlike "happylong" and "attacklong".
inline constexpr char evt_honeyster_wing_short[] = "evt_honeyster_wing_short";
inline constexpr char evt_honeyster_wing_long[] = "evt_honeyster_wing_long";

// Hornster.
inline constexpr char evt_hornster_attack[] = "evt_hornster_attack";
inline constexpr char evt_hornster_bored[] = "evt_hornster_bored";
inline constexpr char evt_hornster_eat[] = "evt_hornster_eat";
inline constexpr char evt_hornster_cuddle[] = "evt_hornster_cuddle";
inline constexpr char evt_hornster_play[] = "evt_hornster_play";
inline constexpr char evt_hornster_happy[] = "evt_hornster_happy";
inline constexpr char evt_hornster_hurt[] = "evt_hornster_hurt";
inline constexpr char evt_hornster_ko[] = "evt_hornster_ko";
// Vaccumster has a "wind" event too, so the monster's name must be part of the lookup.
inline constexpr char evt_hornster_wind[] = "evt_hornster_wind";
inline constexpr char evt_hornster_echo[] = "evt_hornster_echo";

// Jackster.
inline constexpr char evt_jackster_attack[] = "evt_jackster_attack";
inline constexpr char evt_jackster_bored[] = "evt_jackster_bored";
inline constexpr char evt_jackster_eat[] = "evt_jackster_eat";
inline constexpr char evt_jackster_cuddle[] = "evt_jackster_cuddle";
inline constexpr char evt_jackster_play[] = "evt_jackster_play";
inline constexpr char evt_jackster_happy[] = "evt_jackster_happy";
inline constexpr char evt_jackster_hurt[] = "evt_jackster_hurt";
inline constexpr char evt_jackster_ko[] = "evt_jackster_ko";
// Jackster has cuddle, play and training events, while hornster above has the first two only.
inline constexpr char evt_jackster_training[] = "evt_jackster_training";
inline constexpr char evt_jackster_foot[] = "evt_jackster_foot";

// Minister.
inline constexpr char evt_minister_attack[] = "evt_minister_attack";
inline constexpr char evt_minister_bored[] = "evt_minister_bored";
inline constexpr char evt_minister_eat[] = "evt_minister_eat";
inline constexpr char evt_minister_happy[] = "evt_minister_happy";
// The variant is "happyshort"; a "happylong" does not exist for this monster.
inline constexpr char evt_minister_happyshort[] = "evt_minister_happyshort";
inline constexpr char evt_minister_hurt[] = "evt_minister_hurt";
inline constexpr char evt_minister_ko[] = "evt_minister_ko";

// Owlster.
inline constexpr char evt_owlster_attack[] = "evt_owlster_attack";
inline constexpr char evt_owlster_bored[] = "evt_owlster_bored";
inline constexpr char evt_owlster_eat[] = "evt_owlster_eat";
inline constexpr char evt_owlster_happy[] = "evt_owlster_happy";
inline constexpr char evt_owlster_happylong[] = "evt_owlster_happylong";
inline constexpr char evt_owlster_hurt[] = "evt_owlster_hurt";
inline constexpr char evt_owlster_ko[] = "evt_owlster_ko";
// Owlster has training and play but no cuddle event.
inline constexpr char evt_owlster_training[] = "evt_owlster_training";
inline constexpr char evt_owlster_play[] = "evt_owlster_play";

// Rockster.
inline constexpr char evt_rockster_attack[] = "evt_rockster_attack";
// Its own event, not a numbered or longer form of evt_rockster_attack.
inline constexpr char evt_rockster_kick_end[] = "evt_rockster_kick_end";
inline constexpr char evt_rockster_bored[] = "evt_rockster_bored";
inline constexpr char evt_rockster_eat[] = "evt_rockster_eat";
inline constexpr char evt_rockster_cuddle[] = "evt_rockster_cuddle";
inline constexpr char evt_rockster_happy[] = "evt_rockster_happy";
inline constexpr char evt_rockster_hurt[] = "evt_rockster_hurt";
inline constexpr char evt_rockster_ko[] = "evt_rockster_ko";
inline constexpr char evt_rockster_rocket[] = "evt_rockster_rocket";

// Sharkster.
inline constexpr char evt_sharkster_attack[] = "evt_sharkster_attack";
inline constexpr char evt_sharkster_bored[] = "evt_sharkster_bored";
inline constexpr char evt_sharkster_eat[] = "evt_sharkster_eat";
inline constexpr char evt_sharkster_happy[] = "evt_sharkster_happy";
// Listed between happy and hurt, and separate from evt_sharkster_attack.
inline constexpr char evt_sharkster_bite[] = "evt_sharkster_bite";
inline constexpr char evt_sharkster_hurt[] = "evt_sharkster_hurt";
inline constexpr char evt_sharkster_ko[] = "evt_sharkster_ko";
inline constexpr char evt_sharkster_wetflop[] = "evt_sharkster_wetflop";

// Spearster.
inline constexpr char evt_spearster_attack[] = "evt_spearster_attack";
inline constexpr char evt_spearster_bored[] = "evt_spearster_bored";
inline constexpr char evt_spearster_eat[] = "evt_spearster_eat";
inline constexpr char evt_spearster_happy[] = "evt_spearster_happy";
inline constexpr char evt_spearster_hurt[] = "evt_spearster_hurt";
inline constexpr char evt_spearster_ko[] = "evt_spearster_ko";
// Three numbered rattles without a plain "rattle", so the digit belongs to every use.
inline constexpr char evt_spearster_rattle1[] = "evt_spearster_rattle1";
inline constexpr char evt_spearster_rattle2[] = "evt_spearster_rattle2";
inline constexpr char evt_spearster_rattle3[] = "evt_spearster_rattle3";

// Taster.
inline constexpr char evt_taster_electric_attack[] = "evt_taster_electric_attack";
// The electric attack has its extra word before "attack", so it does not share this text as a
// beginning.
inline constexpr char evt_taster_attack[] = "evt_taster_attack";
inline constexpr char evt_taster_bored[] = "evt_taster_bored";
inline constexpr char evt_taster_eat[] = "evt_taster_eat";
inline constexpr char evt_taster_happy[] = "evt_taster_happy";
inline constexpr char evt_taster_hurt[] = "evt_taster_hurt";
inline constexpr char evt_taster_ko[] = "evt_taster_ko";

// Tasterflaps.
inline constexpr char evt_tasterflaps_cuddle[] = "evt_tasterflaps_cuddle";
// Tasterflaps has no attack, bored or eat event, and evt_taster_ with its underscore does not
// match its names.
inline constexpr char evt_tasterflaps_happy[] = "evt_tasterflaps_happy";
inline constexpr char evt_tasterflaps_hurt[] = "evt_tasterflaps_hurt";
inline constexpr char evt_tasterflaps_ko[] = "evt_tasterflaps_ko";
inline constexpr char evt_tasterflaps_play[] = "evt_tasterflaps_play";
inline constexpr char evt_tasterflaps_train[] = "evt_tasterflaps_train";

// Trowelster.
inline constexpr char evt_trowelster_attack[] = "evt_trowelster_attack";
inline constexpr char evt_trowelster_bored[] = "evt_trowelster_bored";
inline constexpr char evt_trowelster_cuddle[] = "evt_trowelster_cuddle";
inline constexpr char evt_trowelster_eat[] = "evt_trowelster_eat";
inline constexpr char evt_trowelster_happy[] = "evt_trowelster_happy";
inline constexpr char evt_trowelster_hurt[] = "evt_trowelster_hurt";
inline constexpr char evt_trowelster_play[] = "evt_trowelster_play";
inline constexpr char evt_trowelster_ko[] = "evt_trowelster_ko";
// "training" in full, as opposed to "train" for tasterflaps just above.
inline constexpr char evt_trowelster_training[] = "evt_trowelster_training";

// Unipegasuster.
inline constexpr char evt_unipegasuster_attack[] = "evt_unipegasuster_attack";
inline constexpr char evt_unipegasuster_bored[] = "evt_unipegasuster_bored";
inline constexpr char evt_unipegasuster_eat[] = "evt_unipegasuster_eat";
inline constexpr char evt_unipegasuster_happy[] = "evt_unipegasuster_happy";
// One of four monsters with a "happylong" event, beside arrowster, crossbowster, dragster and
// owlster's similar set.
inline constexpr char evt_unipegasuster_happylong[] = "evt_unipegasuster_happylong";
inline constexpr char evt_unipegasuster_hurt[] = "evt_unipegasuster_hurt";
inline constexpr char evt_unipegasuster_ko[] = "evt_unipegasuster_ko";
inline constexpr char evt_unipegasuster_rainbow[] = "evt_unipegasuster_rainbow";

// Vaccumster.
inline constexpr char evt_vaccumster_attack[] = "evt_vaccumster_attack";
// The monster is spelled "vaccumster" in each of its texts, and lookups have to use that spelling.
inline constexpr char evt_vaccumster_training[] = "evt_vaccumster_training";
inline constexpr char evt_vaccumster_bored[] = "evt_vaccumster_bored";
inline constexpr char evt_vaccumster_eat[] = "evt_vaccumster_eat";
inline constexpr char evt_vaccumster_happy[] = "evt_vaccumster_happy";
inline constexpr char evt_vaccumster_jump[] = "evt_vaccumster_jump";
inline constexpr char evt_vaccumster_hurt[] = "evt_vaccumster_hurt";
inline constexpr char evt_vaccumster_ko[] = "evt_vaccumster_ko";
inline constexpr char evt_vaccumster_wind[] = "evt_vaccumster_wind";

// Whipster.
inline constexpr char evt_whipster_attack[] = "evt_whipster_attack";
// "whipshort" and "whipcrack" are whip sounds, distinct from the shortened attack "attackshort".
inline constexpr char evt_whipster_whipshort[] = "evt_whipster_whipshort";
inline constexpr char evt_whipster_whipcrack[] = "evt_whipster_whipcrack";
inline constexpr char evt_whipster_attackshort[] = "evt_whipster_attackshort";
inline constexpr char evt_whipster_bored[] = "evt_whipster_bored";
inline constexpr char evt_whipster_eat[] = "evt_whipster_eat";
inline constexpr char evt_whipster_happy[] = "evt_whipster_happy";
// Short variants exist here for both happy and attack.
inline constexpr char evt_whipster_happyshort[] = "evt_whipster_happyshort";
inline constexpr char evt_whipster_hurt[] = "evt_whipster_hurt";
inline constexpr char evt_whipster_ko[] = "evt_whipster_ko";

// Sound events of the free-currency offers.
inline constexpr char EVT_FREE_CASH_BACK[] = "EVT_FREE_CASH_BACK";
// BACK, DEAL and FOLLOW form the whole EVT_FREE_CASH_ family; the shop button that mentions free
// cash has the shop's prefix instead.
inline constexpr char EVT_FREE_CASH_DEAL[] = "EVT_FREE_CASH_DEAL";
inline constexpr char EVT_FREE_CASH_FOLLOW[] = "EVT_FREE_CASH_FOLLOW";

} // namespace strings
