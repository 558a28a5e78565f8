// The options menu's natives: the sliders' volumes, the notification switches, the credits and the
// customer-care page, called as the menu movie calls them.
#include "support/game/EconomyFixture.h"

#include "core/audio/GameAudio.h"
#include "core/options/GameOptions.h"
#include "core/settings/SettingsStore.h"
#include "core/version/VersionStrings.h"
#include "engine/gameLoader/TrackingEvents.h"
#include "game/ui/options/OptionsNatives.h"
#include "platform/url/Url.h"
#include "plume/script/ASArray.h"
#include "plume/script/ASObject.h"
#include "support/NativeCalls.h"
#include "support/TrackingLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace {

using plume::ASValue;

// A locale whose numbers use a decimal comma, as the player's device may.
struct DecimalComma : std::numpunct<char> {
    // Just the decimal point differs; digit grouping keeps the default of the base facet, which is
    // none.
    char do_decimal_point() const override { return ','; }
};

TEST(OptionsVolumeTextTest, AVolumeIsStoredAsAStreamWritesItWhateverTheLocale) {
    // The locale owns the facet and deletes it, so the bare new needs no matching delete. A stream
    // made after this call takes the global locale and would write 0.5 as "0,5" unless it sets its
    // own.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    std::vector<std::string> written;
    for (float volume : {0.5f, 1.0f, 0.0f, 0.2f, 0.75f})
        written.push_back(VolumeText(volume));
    // Put back before the comparison, so the comma does not reach the tests that run later,
    // whatever the outcome here.
    std::locale::global(before);
    EXPECT_EQ(written, (std::vector<std::string>{"0.5", "1", "0", "0.2", "0.75"}));
}

TEST(OptionsCreditsTest, TheFirstVersionMarkOfEachLineBecomesTheVersion) {
    // Four lines go in and four newlines come out: the empty line still gives one, and so does the
    // last line. In "%v and %v" the second mark stays as it is.
    EXPECT_EQ(JoinCredits({"Version %v", "", "%v and %v", "none"}, "1.2.3"),
              "Version 1.2.3\n\n1.2.3 and %v\nnone\n");
}

TEST(OptionsCustomerCareTest, ThePageIsTheAdServersRedirectForTheDevice) {
    EXPECT_EQ(CustomerCareUrl("", "abc", false), "") << "no server: nothing to open";
    // The flag decides just the "from" value, QRTS for false and QRTI for true; the rest of the
    // address is the same in both cases.
    EXPECT_EQ(CustomerCareUrl("http://127.0.0.1:9", "abc", false),
              "http://127.0.0.1:9/redir/?from=QRTS&op=IPHO&ctg=SUPPORT&opref=abc");
    EXPECT_EQ(CustomerCareUrl("http://127.0.0.1:9", "abc", true),
              "http://127.0.0.1:9/redir/?from=QRTI&op=IPHO&ctg=SUPPORT&opref=abc");
}

class OptionsNativesTest : public gametest::EconomyFixture {
protected:
    // The audio is built from the game's sound manager, so the base fixture has to set up the game
    // first.
    void SetUp() override {
        EconomyFixture::SetUp();
        game_->gameAudio = GAME_NEW GameAudio(game_->GetSoundManager());
    }

    // Reads the settings from disk, not from the store in memory, so a test can tell a changed
    // value from a saved one. A file that can't be opened gives an empty string.
    std::string SettingsFile() const {
        std::ifstream file(SettingsStore::GetInstance().GetPath(), std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }
    // Reads the answer of the latest native call as numbers. A null object skips the loop and
    // gives an empty vector, which is how a native that answers nothing shows up. The cast is
    // unchecked, so use this just after natives that answer an array or nothing.
    std::vector<double> ResultNumbers() const {
        std::vector<double> out;
        auto* list = static_cast<plume::ASArray*>(Call.result.toObject());
        for (int i = 0; list && i < list->size(); ++i)
            out.push_back(list->elements()[i].toNumber());
        return out;
    }
    // The "selected" flags of the switches the menu lists, in its order.
    std::vector<bool> ListedSwitches() {
        // Asks the native afresh each time, which replaces the result of the call before; read an
        // earlier answer before calling this helper.
        NativeGetNotifications(Call({}));
        std::vector<bool> out;
        auto* list = static_cast<plume::ASArray*>(Call.result.toObject());
        for (int i = 0; list && i < list->size(); ++i) {
            ASValue selected;
            list->elements()[i].toObject()->getMemberByName(plume::String("selected"), &selected);
            out.push_back(selected.toBool());
        }
        return out;
    }

    // Serves both as the maker of a native's arguments and as the holder of its answer, so one
    // result is kept at a time.
    testsupport::NativeCalls Call;
};

TEST_F(OptionsNativesTest, DraggingASliderChangesTheVolumeAndOnlyReleasingItStoresIt) {
    SettingsStore& settings = SettingsStore::GetInstance();
    settings.Set("musicVolume", "0.3");
    settings.Set("sfxVolume", "0.3");
    // Taken after both keys are set, so the file already holds "0.3" twice and a later difference
    // can come just from the sliders.
    const std::string stored = SettingsFile();
    // With an empty snapshot the comparison below could pass without proving anything, for example
    // if the path led nowhere.
    ASSERT_FALSE(stored.empty());

    NativeBeginUpdateMusicVolume(Call({}));
    NativeUpdateMusicVolume(Call({ASValue(0.6)}));
    NativeUpdateMusicVolume(Call({ASValue(0.5)}));
    NativeBeginUpdateSoundVolume(Call({}));
    // Out of range on purpose: 1.5 is cut to 1, and it is the cut value that the release stores as
    // "1".
    NativeUpdateSoundVolume(Call({ASValue(1.5)}));
    EXPECT_EQ(SettingsFile(), stored) << "nothing stored while the fingers are down";
    EXPECT_FLOAT_EQ(game_->gameAudio->GetMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(game_->gameAudio->GetSoundVolume(), 1.0f) << "kept within 0 to 1";

    // Each slider stores its own key. Releasing the music slider writes "0.5", while the effects
    // volume, already 1 in the audio, still reads "0.3" in the settings until its own release.
    NativeStopUpdateMusicVolume(Call({}));
    EXPECT_EQ(settings.Get("musicVolume"), "0.5");
    EXPECT_EQ(settings.Get("sfxVolume"), "0.3");
    EXPECT_NE(SettingsFile(), stored);
    NativeStopUpdateSoundVolume(Call({}));
    EXPECT_EQ(settings.Get("sfxVolume"), "1");
}

TEST_F(OptionsNativesTest, BothVolumesSetTogetherReadBackInOrder) {
    NativeUpdateVolumes(Call({ASValue(0.2), ASValue(0.7)}));
    // Copied now because the next native call replaces the result; it is checked at the end of the
    // test.
    const std::vector<double> volumes = ResultNumbers();
    NativeGetVolumes(Call({}));
    ASSERT_EQ(ResultNumbers().size(), 2u);
    // The volumes are kept as floats and come back as doubles, so 0.2 returns slightly off;
    // casting to float compares them at the precision they were stored with.
    EXPECT_FLOAT_EQ(float(ResultNumbers()[0]), 0.2f);
    EXPECT_FLOAT_EQ(float(ResultNumbers()[1]), 0.7f);
    EXPECT_TRUE(volumes.empty()) << "setting them answers nothing";
}

TEST_F(OptionsNativesTest, TheSwitchesListInTheMenusOrderAndEveryChangeAsksForALaterSave) {
    EXPECT_EQ(ListedSwitches(), std::vector<bool>(4, true)) << "all on in a new game";
    struct Case {
        int index;
        bool enabled;
        std::vector<bool> listed;
    };
    // The switch of notification type 5 is listed second, that of type 2 third.
    const Case cases[] = {{1, false, {true, false, true, true}},
                          {2, false, {true, false, false, true}},
                          {1, true, {true, true, false, true}},
                          {7, false, {true, true, false, true}},
                          {-1, false, {true, true, false, true}}};
    for (const Case& c : cases) {
        const int32_t saves = game_->GetPendingSaves();
        NativeSetNotification(Call({ASValue(c.index), ASValue(c.enabled)}));
        EXPECT_EQ(ListedSwitches(), c.listed) << "index " << c.index;
        // The count rises by one for the two unknown indexes as well: the save is asked for
        // whether or not a switch changed.
        EXPECT_EQ(game_->GetPendingSaves(), saves + 1) << "index " << c.index;
    }
    // The saved switches: entry 7 allows type 5, entry 5 type 2; entry 2 allows nothing.
    EXPECT_EQ(game_->GetOptions().switches[6], 1);
    // The array counts from 0, so entry 7 is switches[6] and entry 5 is switches[4]. Type 5 was
    // switched off and on again and ends at 1; type 2 was switched off and ends at 0.
    EXPECT_EQ(game_->GetOptions().switches[4], 0);
    EXPECT_EQ(game_->GetOptions().switches[1], 1);
}

TEST_F(OptionsNativesTest, TheCreditsShowTheVersionAndCustomerCareOpensOnlyWithAnAdServer) {
    NativeGetCredits(Call({}));
    const std::string credits = Call.result.toString();
    EXPECT_EQ(credits.find("%v"), std::string::npos);
    // Since each credits line ends in one newline, this is the number of lines in the game's
    // credits. Adding or removing a line there means changing this number.
    EXPECT_EQ(std::count(credits.begin(), credits.end(), '\n'), 427);

    // The later checks compare against this size, so addresses opened before this point do not
    // matter.
    const size_t opened = platform::openedUrls().size();
    // Cleared first, so a value set in the shell that runs the tests can't make the page open.
    unsetenv("FABLEMOOR_AD_SERVER");
    NativeCustomerCare(Call({}));
    EXPECT_EQ(platform::openedUrls().size(), opened);
    setenv("FABLEMOOR_AD_SERVER", "http://127.0.0.1:9", 1);
    NativeCustomerCare(Call({}));
    unsetenv("FABLEMOOR_AD_SERVER");
    ASSERT_EQ(platform::openedUrls().size(), opened + 1);
    // Searching backwards from position 0 can match just at the start, so this tests the prefix.
    // What follows the "from" value is left open here; its layout is checked with CustomerCareUrl
    // directly.
    EXPECT_EQ(platform::openedUrls().back().rfind("http://127.0.0.1:9/redir/?from=QRTS&", 0), 0u);
}

// Lives outside the test because the observer captures nothing and still has to reach it.
std::vector<std::string> trackedChanges;

TEST_F(OptionsNativesTest, ASwitchChangeIsTrackedOnItsChannelAndAnUnknownIndexIsNot) {
    TrackingEvents::SetEnabled(true);
    TrackingEvents::SetObserver([](int32_t id, const std::vector<int32_t>& values) {
        trackedChanges.push_back(testsupport::trackingLine(id, values));
    });
    // Each expected line is the event's id followed by its values. The last number follows the
    // flag, 24864 for true and 24865 for false, while the middle one differs for each index.
    // Indexes 4 and -1, just past both ends of the list, track nothing.
    struct Case {
        int index;
        bool enabled;
        std::vector<std::string> tracked;
    } const cases[] = {
        {0, false, {"24840 38552 24865"}},
        {1, true, {"24840 29158 24864"}},
        {2, false, {"24840 29154 24865"}},
        {3, true, {"24840 29153 24864"}},
        {4, true, {}},
        {-1, false, {}},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so an event of an earlier row can't satisfy a later one.
        trackedChanges.clear();
        NativeSetNotification(Call({ASValue(c.index), ASValue(c.enabled)}));
        EXPECT_EQ(trackedChanges, c.tracked) << "index " << c.index;
    }
    // Removed at the end, so events from later tests are not added to this list.
    TrackingEvents::SetObserver(nullptr);
}

} // namespace
