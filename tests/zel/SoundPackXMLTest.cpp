// The soundpack reader on inline texts: defaults, derived file names, keywords, event picks.
#include "zel/soundpack/SoundPackXML.h"
#include "zel/core/ZelRandom.h"
#include "zel/core/ZelTime.h"

#include "support/NestedText.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <string>

namespace {

using namespace zel;

// The clock and the random source are set as plain functions without any state, so the values they
// return live in globals that a test can change.
double g_now = 0.0;
double FakeClock() {
    return g_now;
}
// Stays 0 in all the tests, so a draw through NextRandom picks the first slot on offer.
int32_t g_next = 0;
int32_t NextRandom() {
    return g_next;
}

class SoundPackXMLTest : public ::testing::Test {
protected:
    SoundPackXMLTest() {
        // Set for each test anew, because the global keeps what the last test left in it.
        g_now = 100.0;
        SetTimeSource(&FakeClock);
    }
    ~SoundPackXMLTest() override {
        // Both sources are global, so the fakes must be let go before other tests run.
        SetTimeSource(nullptr);
        SetRandomSource(nullptr);
    }
    void Parse(const std::string& body) {
        // The text is a temporary that ends with this statement, so the pack must not keep
        // pointers into it. The ASSERT leaves just this helper: a test goes on after a failed
        // Parse.
        ASSERT_TRUE(pack.LoadFromText(("<soundpack>" + body + "</soundpack>").c_str()));
    }
    std::string FileOf(int32_t uid) {
        SoundLoadInfo info;
        EXPECT_TRUE(pack.GetSoundLoadInfo(uid, info));
        // A null name is turned into a word, as building a std::string from a null pointer is
        // undefined.
        return info.fileName ? info.fileName : "(none)";
    }
    std::vector<int32_t> Picks(const char* label, int count) {
        std::vector<int32_t> picks;
        for (int i = 0; i < count; ++i) {
            // Neither a uid nor the -1 that stands for no sound, so a call that leaves sound alone
            // shows up in the picks.
            int32_t sound = -2;
            EXPECT_TRUE(pack.GetEventSoundByLabel(label, sound, false));
            picks.push_back(sound);
        }
        return picks;
    }

    SoundPackXML pack;
};

TEST_F(SoundPackXMLTest, SoundsDeriveTheirFileNameFromLabelAndFormat) {
    Parse("<sounds size=\"3\"><sound uid=\"0\" label=\"door_open\" format=\"ogg\"/>"
          "<sound uid=\"1\" label=\"door_shut\"/>"
          "<sound uid=\"2\" label=\"x\" format=\"mpc8\" filename=\"Music/Theme.mpc\" loadingflags=\"load to "
          "ram\"/>"
          "</sounds>");
    // The label and the format make the name for sound 0. Sound 1 has no format and so no name,
    // and its format reads -1; a name that is given, as for sound 2, wins over the derived one.
    EXPECT_EQ(FileOf(0), "door_open.ogg");
    EXPECT_EQ(FileOf(1), "(none)");
    EXPECT_EQ(FileOf(2), "Music/Theme.mpc");
    SoundLoadInfo info;
    ASSERT_TRUE(pack.GetSoundLoadInfo(2, info));
    EXPECT_EQ(info.format, kFormatMusepack);
    EXPECT_EQ(info.loadingFlags, 1);
    ASSERT_TRUE(pack.GetSoundLoadInfo(1, info));
    EXPECT_EQ(info.format, -1);
}

TEST_F(SoundPackXMLTest, LoopPositioningAndModifierFlags) {
    // Sounds 0 to 3 name no group and take the values of group 0; sound 4 asks for group 1.
    Parse("<sounds size=\"5\"><sound uid=\"0\" loop=\"yes\" mingainmod=\"1.0\"/><sound uid=\"1\" loop=\"y\" "
          "maxgainmod=\"1.2\"/><sound uid=\"2\" loop=\"Yes\"/><sound uid=\"3\" loop=\"no\"/>"
          "<sound uid=\"4\" group=\"1\" minpitchmod=\"0.9\"/></sounds>"
          "<groups size=\"1\"><group uid=\"0\" pos3d=\"rel\" bus=\"aux1\"/><group uid=\"1\" "
          "pos3d=\"yes\"/></groups>");
    // The keyword is matched by case: "yes" and "y" loop, "Yes" does not.
    const bool loops[] = {true, true, false, false};
    for (int32_t uid = 0; uid < 4; ++uid) {
        SoundPlayInfo info;
        ASSERT_TRUE(pack.GetSoundPlayInfo(uid, info)) << uid;
        EXPECT_EQ(info.loop, loops[uid]) << uid;
        EXPECT_EQ(info.group3DMode, kListenerRelative);
        EXPECT_STREQ(info.groupBus, "aux1");
        // Sound 0 gives a gain modifier of 1.0, which changes nothing and stays inactive; the 1.2
        // of sound 1 switches it on.
        EXPECT_EQ(info.gainModifierActive, uid == 1) << uid;
        // With no distance in the text the maximum is as far as a float goes.
        EXPECT_EQ(info.maxDistance, FLT_MAX);
    }
    SoundPlayInfo info;
    ASSERT_TRUE(pack.GetSoundPlayInfo(4, info));
    EXPECT_EQ(info.group3DMode, kWorldPositioned);
    // The two modifiers are separate: 0.9 for the pitch leaves the gain's inactive.
    EXPECT_TRUE(info.pitchModifierActive);
    EXPECT_FALSE(info.gainModifierActive);
}

TEST_F(SoundPackXMLTest, EventParamsCapHistoryAndProbability) {
    // The first number of params is the history and the second the probability. A history of 3 is
    // cut to the 2 sounds the event has, and a probability of 250 to 100.
    Parse("<events size=\"3\"><event uid=\"0\" label=\"A\" value=\"1 2\" params=\"3;50\"/>"
          "<event uid=\"1\" label=\"B\" value=\"1\" params=\"1;250\"/>"
          "<event uid=\"2\" label=\"C\" value=\"4, 7 9\"/></events>");
    EXPECT_EQ(pack.GetEvent(0)->historyLength, 2);
    EXPECT_EQ(pack.GetEvent(0)->probability, 50);
    EXPECT_EQ(pack.GetEvent(1)->probability, 100);
    // Blanks and commas both separate the sounds, also when mixed.
    EXPECT_EQ(std::vector<int32_t>(pack.GetEvent(2)->sounds.begin(), pack.GetEvent(2)->sounds.end()),
              (std::vector<int32_t>{4, 7, 9}));
}

TEST_F(SoundPackXMLTest, PlaylistsRandomHistoryAndProbability) {
    Parse("<events size=\"4\"><event uid=\"0\" label=\"list\" type=\"playlist\" value=\"4 7 9\"/>"
          "<event uid=\"1\" label=\"rnd\" type=\"random\" value=\"1 2\" params=\"1\"/>"
          "<event uid=\"2\" label=\"never\" type=\"playlist\" value=\"3\" params=\"0;0\"/>"
          "<event uid=\"3\" label=\"empty\" type=\"pl_random\"/></events>");
    // A playlist starts over after its last sound, and the label is found in any case.
    EXPECT_EQ(Picks("LIST", 4), (std::vector<int32_t>{4, 7, 9, 4}));
    // The draw always takes slot 0; the history keeps the last sound out of it.
    SetRandomSource(&NextRandom);
    // With a history of 1, the first draw gives 1; that leaves 2 as the one candidate in slot 0,
    // and after it 1 is free again.
    EXPECT_EQ(Picks("rnd", 4), (std::vector<int32_t>{1, 2, 1, 2}));
    // A probability of 0 is no failure: the query succeeds, as Picks expects, and reports -1 for
    // no sound.
    EXPECT_EQ(Picks("never", 2), (std::vector<int32_t>{-1, -1}));
    int32_t sound = 5;
    EXPECT_FALSE(pack.GetEventSoundByLabel("empty", sound, false));
    // A failed pick from an event without sounds must not move its position.
    EXPECT_EQ(pack.GetEvent(3)->position, 0);
    EXPECT_FALSE(pack.GetEventSoundByLabel("unknown", sound, false));
}

TEST_F(SoundPackXMLTest, TheIntervalRefusesASecondPickWithinHalfASecond) {
    Parse("<events size=\"1\"><event uid=\"0\" label=\"E\" type=\"playlist\" value=\"3\" customparam=\"0.5\" "
          "customparamqty=\"1\"/></events>");
    int32_t sound = 0;
    // The last argument asks for the interval to be kept. At 100.0 the event has not been
    // triggered yet, so nothing holds it back.
    EXPECT_TRUE(pack.GetEventSoundByLabel("E", sound, true));
    EXPECT_EQ(sound, 3);
    g_now += 0.4;
    EXPECT_FALSE(pack.GetEventSoundByLabel("E", sound, true));
    EXPECT_EQ(sound, -1);
    // A refusal does not count as a trigger. Had it moved the time to 100.4, the try at 100.6
    // would come 0.2 s later and be refused as well.
    EXPECT_EQ(pack.GetEvent(0)->lastTriggerTime, 100.0);
    g_now += 0.2; // 0.6 s after the first trigger
    EXPECT_TRUE(pack.GetEventSoundByLabel("E", sound, true));
    // The clock has not moved since the last pick, so just the false argument lets this one
    // through.
    EXPECT_TRUE(pack.GetEventSoundByLabel("E", sound, false)) << "without the interval nothing refuses";
}

// An event may name a state of the interactive music, found by the event's label in any case; an
// event without one, and an unknown event, name none.
TEST_F(SoundPackXMLTest, AnEventNamesTheMusicStateItAsksFor) {
    Parse("<events size=\"3\"><event uid=\"0\" label=\"Near\" value=\"1\" musicstate=\"closeup\"/>"
          "<event uid=\"1\" label=\"Plain\" value=\"1\"/>"
          "<event uid=\"2\" label=\"Empty\" musicstate=\"\"/></events>");
    const char* state = nullptr;
    ASSERT_TRUE(pack.GetEventMusicState("NEAR", state));
    EXPECT_STREQ(state, "closeup");
    for (const char* label : {"Plain", "Empty", "Unknown"}) {
        // Cleared in every round, so that a failed query that still writes a state is noticed.
        state = nullptr;
        EXPECT_FALSE(pack.GetEventMusicState(label, state)) << label;
        EXPECT_EQ(state, nullptr) << label;
    }
}

TEST_F(SoundPackXMLTest, BanksKeepTheirDefaultsAndLabelsTheLastOfAnyCase) {
    Parse("<sounds size=\"2\"><sound uid=\"0\" label=\"Hit\"/><sound uid=\"1\" label=\"hit\"/></sounds>"
          "<banks size=\"2\"><bank uid=\"2\" maxplaybacks=\"4\" threshold=\"3\" behaviour=\"steal "
          "oldest\"/></banks>");
    int32_t threshold = 0, limit = 0, behaviour = 0;
    // Banks are looked up by their uid and not by their place: of a table of two, uid 2 is filled
    // from the text, uid 0 answers with the defaults, and uid 1 is unknown.
    ASSERT_TRUE(pack.GetBankInfo(0, threshold, limit, behaviour));
    EXPECT_EQ(behaviour, kNoStealing);
    // The defaults neither limit the number of emitters nor, with a threshold one above the
    // smallest int32, hold back any priority but that smallest one.
    EXPECT_EQ(limit, 2147483647);
    EXPECT_EQ(threshold, -2147483647);
    EXPECT_FALSE(pack.GetBankInfo(1, threshold, limit, behaviour));
    ASSERT_TRUE(pack.GetBankInfo(2, threshold, limit, behaviour));
    EXPECT_EQ(behaviour, kStealOldest);
    EXPECT_EQ(limit, 4);
    int32_t uid = 0;
    SoundLoadInfo info;
    pack.GetSoundLoadInfoByLabel("HIT", uid, info);
    // "Hit" and "hit" are one label to the search, and the later sound, uid 1, takes it.
    EXPECT_EQ(uid, 1);
    EXPECT_FALSE(pack.GetSoundLoadInfoByLabel("miss", uid, info));
    // A failed search overwrites the uid found before, so a caller cannot go on with a stale one.
    EXPECT_EQ(uid, -1);
}

TEST_F(SoundPackXMLTest, ADocumentThatDoesNotParseLeavesEveryQueryFailing) {
    // The sounds element is not closed, which makes the whole document fail, including the sound
    // that was complete before the error.
    EXPECT_FALSE(pack.LoadFromText("<soundpack><sounds size=\"1\"><sound uid=\"0\"></soundpack>"));
    SoundLoadInfo info;
    EXPECT_FALSE(pack.GetSoundLoadInfo(0, info));
    EXPECT_EQ(pack.GetSoundCount(), 0);
}

// Nesting deeper than the XML layer's bound is not parsed: the stack stays small and the pack empty.
TEST_F(SoundPackXMLTest, AnElementNesting200000DeepLeavesThePackEmpty) {
    // The time bound catches a parser that refuses the text only after working through it at great
    // cost.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(pack.LoadFromText(
        ("<soundpack>" + testsupport::nestedText(200000, "<sounds>", "</sounds>") + "</soundpack>").c_str()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(pack.GetSoundCount(), 0);
    // Eight levels lie within the bound, and the pack that has just refused a text can load
    // another.
    Parse(testsupport::nestedText(8, "<x>", "</x>",
                                  "<sounds size=\"1\"><sound uid=\"0\" label=\"ok\"/></sounds>"));
}

// Settled: entries without a uid in the table and sections without a usable size are skipped, a
// quantity above the strings given is cut to them.
TEST_F(SoundPackXMLTest, UnusableUidsSizesAndQuantitiesAreSkippedOrCut) {
    // With a size of 2 the uids 0 and 1 are usable: the sound without a uid, the -1 and the 2 are
    // skipped, and "ok" lands in slot 1.
    Parse("<sounds size=\"2\"><sound label=\"none\"/><sound uid=\"-1\" label=\"neg\"/>"
          "<sound uid=\"2\" label=\"past\"/><sound uid=\"1\" label=\"ok\" customparam=\"a;b\" "
          "customparamqty=\"5\"/>"
          "</sounds><groups size=\"x\"><group uid=\"0\"/></groups><banks><bank uid=\"0\"/></banks>"
          "<events size=\"2000000000\"><event uid=\"0\" label=\"huge\"/></events>");
    SoundInfo info;
    ASSERT_TRUE(pack.GetSoundInfo(0, info)); // its default uid 0 matches, no element reached it
    EXPECT_STREQ(info.label, "");
    ASSERT_TRUE(pack.GetSoundInfo(1, info));
    EXPECT_STREQ(info.label, "ok");
    // The quantity says 5, but "a;b" splits into two strings, so two are kept.
    ASSERT_EQ(info.customParams->size(), 2u);
    EXPECT_EQ((*info.customParams)[1], "b");
    // A size that is not a number and a missing size both leave their table empty, whatever
    // elements the section has.
    EXPECT_EQ(pack.GetGroupCount(), 0);
    EXPECT_EQ(pack.GetBankCount(), 0);
    EXPECT_EQ(pack.GetEventCount(), 0) << "a size past the most a table takes is unusable";
    int32_t uid = 0;
    SoundLoadInfo load;
    // A skipped entry must not be found by its label either.
    EXPECT_FALSE(pack.GetSoundLoadInfoByLabel("past", uid, load));
}

} // namespace
