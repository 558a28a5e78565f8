// Every menu clip the game's code addresses is held by one of the shipped sample movies and every native
// the HUD and the menu manager register is called by one, but for the few listed below with their reason;
// the shipped soundpack holds every sound event the code, the movies and the sample data name.
#include "support/game/NativeNames.h"

#include "plume/as2/ActionBuffer.h"
#include "plume/base/File.h"
#include "plume/base/Stream.h"
#include "support/PlumeRecordingHost.h"
#include "swf/SwfWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// The menus no sample movie holds and the natives none calls yet, each with its reason.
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

// The shipped movies, uncompressed ("FWS"), each whole.
std::vector<std::string> eachShippedMovie() {
    std::vector<std::string> movies;
    for (const fs::directory_entry& entry : fs::directory_iterator(BUNDLE_MENUS)) {
        if (entry.path().extension() != ".swf") continue;
        movies.push_back(readAll(entry.path()));
        EXPECT_EQ(movies.back().compare(0, 3, "FWS"), 0) << entry.path() << " is not an uncompressed movie";
    }
    return movies;
}

// The same, one after the other.
std::string shippedMovies() {
    std::string all;
    for (const std::string& movie : eachShippedMovie())
        all += movie;
    return all;
}

// The names an uncompressed movie's ActionScript calls as functions: a call action whose name the push
// just before it gave as a constant (a string or an entry of the constant pool). A name only pushed,
// stored or looked up is no call. The player's own reader walks the tags and copies the action records:
// the frames' actions and the sprites', at any depth; the records of the functions they define follow
// their definitions, so one pass over a buffer reads them too.
class MovieCalls {
public:
    explicit MovieCalls(const std::string& movie) {
        testsupport::PlumeRecordingHost host;
        host.addFile("movie.swf", movie);
        plume::File file("movie.swf", "rb");
        plume::Stream in(&file, false);
        in.setPosition(kHeaderBytes);
        const int rectBits = int(in.readUInt(kRectSizeBits));
        for (int side = 0; side < 4; ++side)
            in.readSInt(rectBits);
        in.align();
        in.readU16(); // the frame rate
        in.readU16(); // the frame count
        readTags(in, int32_t(movie.size()));
    }
    const std::set<std::string>& names() const { return names_; }

private:
    static constexpr int32_t kHeaderBytes = 8; // "FWS", the version and the file's length
    static constexpr int kRectSizeBits = 5;
    enum Tag { kEndTag = 0, kDoAction = 12, kDefineSprite = 39, kDoInitAction = 59 };
    enum Action : uint8_t { kHasOperands = 0x80, kCallFunction = 0x3D, kConstantPool = 0x88, kPush = 0x96 };
    enum PushType : uint8_t {
        kString = 0,
        kFloat = 1,
        kRegister = 4,
        kBoolean = 5,
        kDouble = 6,
        kInteger = 7,
        kConstant8 = 8,
        kConstant16 = 9
    };

    // The tags up to the End tag or the end.
    void readTags(plume::Stream& in, int32_t end) {
        while (in.getPosition() < end) {
            const int code = in.openTag();
            if (code == kEndTag) {
                in.closeTag();
                return;
            }
            if (code == kDefineSprite) {
                in.readU16(); // its id
                in.readU16(); // its frames
                readTags(in, in.getTagEndPosition());
            } else if (code == kDoAction || code == kDoInitAction) {
                if (code == kDoInitAction) in.readU16(); // the sprite's id
                plume::ActionBuffer actions;
                actions.read(&in);
                readActions(actions.data(), actions.data() + actions.size());
            }
            in.closeTag();
        }
    }

    void readActions(const uint8_t* at, const uint8_t* end) {
        std::vector<std::string> pool;
        std::optional<std::string> pushedName; // the last value of the push just read
        while (at < end && *at != plume::kEndAction) {
            const uint8_t action = *at++;
            size_t length = 0;
            if (action & kHasOperands) {
                length = size_t(at[0]) | size_t(at[1]) << 8;
                at += 2;
            }
            const uint8_t* operands = at;
            at += length;
            if (action == kCallFunction && pushedName) names_.insert(*pushedName);
            pushedName.reset();
            if (action == kConstantPool) pool = strings(operands + 2, at);
            if (action == kPush) pushedName = lastPushedName(operands, at, pool);
        }
    }

    static std::vector<std::string> strings(const uint8_t* at, const uint8_t* end) {
        std::vector<std::string> found;
        while (at < end) {
            const uint8_t* stop = std::find(at, end, uint8_t(0));
            found.emplace_back(at, stop);
            at = stop + 1;
        }
        return found;
    }

    // The bytes of a pushed value that is no text (null and undefined have none).
    static size_t operandBytes(uint8_t type) {
        switch (type) {
        case kFloat:
        case kInteger:
            return 4;
        case kDouble:
            return 8;
        case kRegister:
        case kBoolean:
            return 1;
        default:
            return 0;
        }
    }

    // The last value of the push when it is a constant text.
    static std::optional<std::string> lastPushedName(const uint8_t* at, const uint8_t* end,
                                                     const std::vector<std::string>& pool) {
        std::optional<std::string> name;
        while (at < end) {
            const uint8_t type = *at++;
            name.reset();
            if (type == kString) {
                const uint8_t* stop = std::find(at, end, uint8_t(0));
                name.emplace(at, stop);
                at = stop + 1;
            } else if (type == kConstant8 || type == kConstant16) {
                const size_t index = type == kConstant8 ? at[0] : size_t(at[0]) | size_t(at[1]) << 8;
                if (index < pool.size()) name = pool[index];
                at += type == kConstant8 ? 1 : 2;
            } else {
                at += operandBytes(type);
            }
        }
        return name;
    }

    std::set<std::string> names_;
};

std::set<std::string> calledByTheShippedMovies() {
    std::set<std::string> called;
    for (const std::string& movie : eachShippedMovie()) {
        const MovieCalls calls(movie);
        called.insert(calls.names().begin(), calls.names().end());
    }
    return called;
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

// Each name is in the movies (`in` tells) but for the exceptions, which are not.
template <typename In>
void expectEachInTheMovies(const std::set<std::string>& names, In in, const char* what) {
    for (const std::string& name : names) {
        const auto excepted = kNotInTheSampleMovies.find(name);
        if (excepted == kNotInTheSampleMovies.end())
            EXPECT_TRUE(in(name)) << "no sample movie " << what << " " << name;
        else
            EXPECT_FALSE(in(name)) << "a sample movie " << what << " " << name << " now: drop its exception ("
                                   << excepted->second << ")";
    }
}

TEST(SampleMoviesCoverageTest, TheMoviesHoldEveryMenuClipTheCodeAddresses) {
    const std::set<std::string> menus = menusTheCodeAddresses();
    // The loading screen, the shop's confirmation and the neighbours, among others.
    ASSERT_GE(menus.size(), 20u);
    ASSERT_TRUE(menus.count("menu_shopConfirm"));
    const std::string movies = shippedMovies();
    expectEachInTheMovies(
        menus, [&](const std::string& name) { return holds(movies, name); }, "holds");
}

TEST(SampleMoviesCoverageTest, TheMoviesCallEveryRegisteredNative) {
    const std::set<std::string> natives = registeredNatives();
    ASSERT_EQ(natives.size(), 181u);
    const std::set<std::string> called = calledByTheShippedMovies();
    expectEachInTheMovies(
        natives, [&](const std::string& name) { return called.count(name) != 0; }, "calls");
}

// A movie of the project's writer: a call by a pushed name counts, in a sprite, through the constant
// pool or inside a function; a name that is only pushed, stored or called through a variable does not.
TEST(SampleMoviesCoverageTest, OnlyACallByAConstantNameCounts) {
    const std::string source = "movie version=8 width=100 height=100 rate=30\n"
                               "sprite 2 1\n"
                               "actions\n"
                               "push 0, \"NativeCalled\"; callfunction; pop\n"
                               "push \"held\", \"NativeStored\"; setvariable\n"
                               "push 0; push \"held\"; getvariable; callfunction; pop\n"
                               "endactions\n"
                               "showframe\n"
                               "endsprite\n"
                               "actions\n"
                               "constants \"NativePooled\", \"NativePushed\"\n"
                               "push 0, c:0; callfunction; pop\n"
                               "push c:1; pop\n"
                               "push \"f\"\n"
                               "function2 () regs=1 {\n"
                               "push 1, 1, \"NativeInAFunction\"; callfunction; pop\n"
                               "}\n"
                               "setvariable\n"
                               "endactions\n"
                               "showframe\n";
    std::string movie, error;
    ASSERT_TRUE(swf::compileSwfText(source, &movie, &error)) << error;
    EXPECT_EQ(MovieCalls(movie).names(),
              (std::set<std::string>{"NativeCalled", "NativeInAFunction", "NativePooled"}));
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
