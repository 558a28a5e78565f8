#pragma once

// Directory prefixes and data file names; the prefixes are joined directly with a file name.
namespace strings {

inline constexpr char kDataDir[] = "./data/"; // the data directory inside the bundle
inline constexpr char kDeviceCachesDir[] =
    "./device/Library/Caches/";                            // a caches directory below the working directory
inline constexpr char kCachesDir[] = "../Library/Caches/"; // the caches directory seen from the bundle
inline constexpr char kConstantsFile[] =
    "constants/constants.xml";                           // the constants file, below a directory prefix
inline constexpr char kGamePerfFile[] = "game_perf.cfg"; // the device performance configuration

} // namespace strings
