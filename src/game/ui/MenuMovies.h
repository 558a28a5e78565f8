#pragma once

// The menus with a movie of their own, by the names the root menu movie loads them under (their
// movies' "loaded" hooks ask TakeMenuMovieLoaded first).
inline constexpr char kShopMenuMovie[] = "ShopMenu";
inline constexpr char kBagMenuMovie[] = "BagMenu";
inline constexpr char kHardCashShopMenuMovie[] = "HardCashShopMenu";
inline constexpr char kOptionsMenuMovie[] = "OptionsMenu";
