#pragma once

// The menus with a movie of their own, by the names the root menu movie loads them under (their
// movies' "loaded" hooks ask TakeMenuMovieLoaded first).
inline constexpr char kShopMenuMovie[] = "ShopMenu";
inline constexpr char kBagMenuMovie[] = "BagMenu";
inline constexpr char kHardCashShopMenuMovie[] = "HardCashShopMenu";
inline constexpr char kOptionsMenuMovie[] = "OptionsMenu";

// The clips those menus push on the menu stack once shown.
inline constexpr char kShopMenuClip[] = "shop_all";
inline constexpr char kBagMenuClip[] = "menu_Bag";
inline constexpr char kHardCashShopMenuClip[] = "menu_hardCashShop";
