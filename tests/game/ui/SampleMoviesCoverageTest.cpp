// Every menu clip the game's code addresses and every native the HUD and the menu manager register is
// held or called by one of the shipped sample movies, but for the few listed below with their reason;
// the shipped soundpack holds every sound event the code, the movies and the sample data name.
#include "support/game/NativeNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// The names no sample movie holds or calls yet, each with its reason.
const std::map<std::string, std::string> kNotInTheSampleMovies = {
    // Entries of the options panel the sample does not have.
    {"NativeUpdateVolumes", "the sample's options panel holds only the sounds and the notifications"},
    {"NativeGetCredits", "the sample's options panel holds only the sounds and the notifications"},
    {"NativeCustomerCare", "the sample's options panel holds only the sounds and the notifications"},
    {"NativeGetLanguage", "the sample's options panel holds only the sounds and the notifications"},
    {"NativeSetLocal", "the sample's options panel holds only the sounds and the notifications"},
    {"NativeSetLocalOptions", "the sample's options panel holds only the sounds and the notifications"},
    {"NativeNeedLanguageMenu", "the sample's options panel has no language choice"},
    {"NativeShowAbout", "the sample's options panel holds only the sounds and the notifications"},
    {"NativeExitGame", "the sample's options panel holds only the sounds and the notifications"},
    // Online services, absent offline.
    {"menu_socialLogin", "the community service's friends menu needs the online service"},
    {"NativeLoginService", "logging in needs an online service"},
    {"NativeLogoutService", "logging out needs an online service"},
    {"NativeGetFriendsOfService", "an online service's friends"},
    {"NativeStartGetFriends", "an online service's friends"},
    {"NativeConnectionRequest", "the connection menu of the online services"},
    {"NativeQuitConnectionMenu", "the connection menu of the online services"},
    {"NativeQuitFriendsMenu", "the community service's friends menu needs the online service"},
    {"NativeInviteFriend", "inviting goes through an online service"},
    {"NativeInviteFriendsOnUp", "inviting goes through an online service"},
    {"NativeWifiOnUp", "the local network's players need the online portal"},
    {"NativeSendLike", "a like goes to the online service"},
    {"NativeShowBanner", "the banner comes from the ad server"},
    {"NativeHideBanner", "the banner comes from the ad server"},
    {"NativeLevelUpMonsterDialogShareBtn", "sharing goes to a social network"},
    {"NativeAchievementDialogShareBtn", "sharing goes to a social network"},
    // Controls the sample movies do not have yet.
    {"NativeGetPathToResource",
     "the sample names its pictures from the menus' own folder, which the resource path repeats"},
};

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The shipped movies, uncompressed ("FWS"), one after the other.
std::string shippedMovies() {
    std::string all;
    for (const fs::directory_entry& entry : fs::directory_iterator(BUNDLE_MENUS)) {
        if (entry.path().extension() != ".swf") continue;
        const std::string movie = readAll(entry.path());
        EXPECT_EQ(movie.compare(0, 3, "FWS"), 0) << entry.path() << " is not an uncompressed movie";
        all += movie;
    }
    return all;
}

bool isNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// A movie holds the name as a whole string: a clip's name or a pushed or pooled text ends with a zero
// byte and does not continue another name.
bool holds(const std::string& movies, const std::string& name) {
    const std::string ended = name + '\0';
    for (size_t at = movies.find(ended); at != std::string::npos; at = movies.find(ended, at + 1))
        if (at == 0 || !isNameCharacter(movies[at - 1])) return true;
    return false;
}

void addMatches(const std::string& text, const std::regex& pattern, std::set<std::string>& names) {
    for (std::sregex_iterator match(text.begin(), text.end(), pattern), end; match != end; ++match)
        names.insert((*match)[1]);
}

// The first group of every match of the pattern in the files of the folder with one of the extensions,
// but for the skipped file.
std::set<std::string> namesIn(const fs::path& folder, const std::set<std::string>& extensions,
                              const std::regex& pattern, const std::string& skipped = "") {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (extensions.count(entry.path().extension().string()) && entry.path().filename() != skipped)
            addMatches(readAll(entry.path()), pattern, names);
    return names;
}

// The top menu clips ("menu_" and a name, up to the first dot) that the game's sources address.
std::set<std::string> menusTheCodeAddresses() {
    return namesIn(GAME_SOURCES, {".cpp", ".h"}, std::regex("\"(menu_[A-Za-z0-9_]+)"));
}

std::set<std::string> registeredNatives() {
    std::set<std::string> names(std::begin(gametest::kHudNativeNames), std::end(gametest::kHudNativeNames));
    names.insert(std::begin(gametest::kMenuNativeNames), std::end(gametest::kMenuNativeNames));
    return names;
}

void expectEachInTheMovies(const std::set<std::string>& names, const std::string& movies) {
    for (const std::string& name : names) {
        const auto excepted = kNotInTheSampleMovies.find(name);
        if (excepted == kNotInTheSampleMovies.end())
            EXPECT_TRUE(holds(movies, name)) << "no sample movie holds or calls " << name;
        else
            EXPECT_FALSE(holds(movies, name))
                << name << " is in the movies now: drop its exception (" << excepted->second << ")";
    }
}

TEST(SampleMoviesCoverageTest, TheMoviesHoldEveryMenuClipTheCodeAddresses) {
    const std::set<std::string> menus = menusTheCodeAddresses();
    // The loading screen, the shop's confirmation and the neighbours, among others.
    ASSERT_GE(menus.size(), 20u);
    ASSERT_TRUE(menus.count("menu_shopConfirm"));
    expectEachInTheMovies(menus, shippedMovies());
}

TEST(SampleMoviesCoverageTest, TheMoviesCallEveryRegisteredNative) {
    const std::set<std::string> natives = registeredNatives();
    ASSERT_EQ(natives.size(), 181u);
    expectEachInTheMovies(natives, shippedMovies());
}

TEST(SampleMoviesCoverageTest, EveryExceptionNamesAMenuOrANativeOfTheGame) {
    const std::set<std::string> menus = menusTheCodeAddresses(), natives = registeredNatives();
    for (const auto& [name, reason] : kNotInTheSampleMovies)
        EXPECT_TRUE(menus.count(name) || natives.count(name)) << name << " (" << reason << ")";
}

// Every sound event the game's code, the sample movies and the sample data name.
std::set<std::string> postedSoundEvents() {
    std::set<std::string> events = namesIn(GAME_SOURCES, {".cpp", ".h"}, std::regex("\"(EVT_[A-Z0-9_]+)"));
    addMatches(shippedMovies(), std::regex(std::string("(EVT_[A-Z0-9_]+)") + '\0'), events);
    const std::set<std::string> data = namesIn(SAMPLE_DATA_SOURCES, {".tsv", ".txt", ".xml", ".lua"},
                                               std::regex("\\b(EVT_[A-Z0-9_]+)"), "soundpack.xml");
    events.insert(data.begin(), data.end());
    return events;
}

TEST(SampleSoundpackTest, TheSoundpackHoldsEverySoundEventTheGameAndItsMenusPost) {
    std::set<std::string> labels;
    addMatches(readAll(SHIPPED_SOUNDPACK), std::regex("<event [^>]*label=\"([^\"]+)\""), labels);
    const std::set<std::string> events = postedSoundEvents();
    // The click of every button, the shop's and the island's sounds, among others.
    ASSERT_TRUE(events.count("EVT_BUTTON_CLICK"));
    ASSERT_TRUE(events.count("EVT_SPEND_CONFIRM"));
    ASSERT_GT(events.size(), 200u);
    for (const std::string& event : events)
        EXPECT_TRUE(labels.count(event)) << "the sample soundpack has no event " << event;
}

TEST(SampleMoviesCoverageTest, ANameCountsOnlyWhole) {
    const std::string movie = std::string("\0NativeGetStringX\0menu_BagMenu\0", 32);
    EXPECT_FALSE(holds(movie, "NativeGetString"));
    EXPECT_FALSE(holds(movie, "menu_Bag"));
    EXPECT_FALSE(holds(movie, "StringX"));
    EXPECT_TRUE(holds(movie, "NativeGetStringX"));
    EXPECT_TRUE(holds(movie, "menu_BagMenu"));
}

} // namespace
