// Packing, timers and the event adder of the tracking manager, offline and with a fake clock.
#include "TrackingFixture.h"

namespace {

using trackingtest::TrackingTest;
using twot::TrackingManager;

// The first countdown is 3000. Steps of 2999 and 1 bring it to exactly 0, which does not trigger;
// one more millisecond takes it below 0, and it restarts at 300000.
TEST_F(TrackingTest, SendChecksComeAfterThreeSecondsThenEveryFiveMinutes) {
    reachable_ = false;
    auto manager = Make();
    EXPECT_EQ(manager.get(), TrackingManager::GetInstance());
    manager->Update(2999);
    manager->Update(1);
    EXPECT_EQ(manager->GetCountdown(), 0) << "a countdown of 0 is not yet a check";
    manager->Update(1);
    EXPECT_EQ(manager->GetCountdown(), 300000);
    manager->Update(300000);
    EXPECT_EQ(manager->GetCountdown(), 0);
    manager->Update(-5);
    EXPECT_EQ(manager->GetCountdown(), 300000) << "-5 counts as 100, which starts the check";
    // A step of 400000 is also counted as 100, leaving 300000 - 100 = 299900, whereas the earlier
    // step of 300000 was taken in full.
    manager->Update(400000);
    EXPECT_EQ(manager->GetCountdown(), 299900);
    manager.reset();
    EXPECT_EQ(TrackingManager::GetInstance(), nullptr);
}

TEST_F(TrackingTest, PackagesTakeAtMost99EventsNumberedFromZero) {
    auto manager = Make();
    for (int i = 0; i < 99; ++i)
        manager->WriteEvent("e INSERT_EVENT_NR");
    ASSERT_EQ(manager->GetPackages().size(), 1u);
    const twot::Message& first = *manager->GetPackages()[0];
    // An ordinary package has id -1 here, unlike the priority package of a later test, which has
    // 0. Events are joined by commas, and INSERT_EVENT_NR becomes the event's position in its
    // package.
    EXPECT_EQ(first.eventCount, 99);
    EXPECT_EQ(first.id, -1);
    EXPECT_EQ(first.text.substr(0, 11), "e 0,e 1,e 2");
    EXPECT_EQ(first.text.substr(first.text.size() - 4), "e 98");
    EXPECT_EQ(first.textLength, int32_t(first.text.size()));
    // The hundredth event opens a second package, and its number starts again from 0.
    manager->WriteEvent("e INSERT_EVENT_NR");
    ASSERT_EQ(manager->GetPackages().size(), 2u);
    EXPECT_EQ(manager->GetPackages()[1]->text, "e 0");
}

TEST_F(TrackingTest, ATextReaching5000BytesOpensANewPackage) {
    struct Case {
        size_t first, second;
        size_t packages;
    };
    // The limit looks at the two texts without the joining comma: 2500 + 2499 = 4999 still shares
    // a package, 2500 + 2500 = 5000 does not. The pairs 4999 + 1 and 10 + 4989 show that the sum
    // decides, not the size of either text.
    for (const Case& c : {Case{2500, 2499, 1}, Case{2500, 2500, 2}, Case{4999, 1, 2}, Case{10, 4989, 1}}) {
        auto manager = Make();
        manager->WriteEvent(std::string(c.first, 'a'));
        manager->WriteEvent(std::string(c.second, 'b'));
        EXPECT_EQ(manager->GetPackages().size(), c.packages) << c.first << " + " << c.second;
        // The manager goes before its files are removed, so that the next case starts from an
        // empty folder and counts just its own packages.
        manager.reset();
        RemoveQueueFiles();
    }
}

TEST_F(TrackingTest, WrittenEventsCarryTheClocksTimeStamps) {
    auto manager = Make();
    // The token mark stands twice because just its first occurrence is replaced; the second stays
    // in the text as written.
    manager->WriteEvent("INSERT_TOKEN_HERE INSERT_TS_HERE INSERT_TOKEN_HERE");
    EXPECT_EQ(manager->GetPackages()[0]->text, "1700000000.000042 1700000000 INSERT_TOKEN_HERE");
}

TEST_F(TrackingTest, AnAddedEventIsTheStyledObjectWithItsKeysSorted) {
    auto manager = Make();
    // Event 1 declares two parameters, so 5 and "abc" become level and note and the two extra
    // values are dropped. The "ver" entry is the version string handed to the constructor.
    manager->AddEvent(1, 0, {5, "abc", 9, 9});
    manager->AddEvent(99, 0, {1});
    EXPECT_EQ(manager->GetCollectedCount(), 1u) << "an unknown event is not collected";
    manager->Update(0);
    ASSERT_EQ(manager->GetPackages().size(), 1u);
    EXPECT_EQ(manager->GetPackages()[0]->text, "{\n"
                                               "\t\"data\" : \n"
                                               "\t{\n"
                                               "\t\t\"level\" : 5,\n"
                                               "\t\t\"note\" : \"abc\",\n"
                                               "\t\t\"ver\" : \"1.2\"\n"
                                               "\t},\n"
                                               "\t\"token\" : \"1700000000.000042\",\n"
                                               "\t\"ts\" : \"1700000000\",\n"
                                               "\t\"type\" : 1\n"
                                               "}\n");
}

// AddEvent merely collects, so the countdown is still 3000 after it. Update then builds the
// priority package and enters the sending state with a step of 0, without waiting for the
// countdown, which restarts at 300000.
TEST_F(TrackingTest, APriorityEventMakesPackageZeroAndSendsAtOnce) {
    auto manager = Make("127.0.0.1:1");
    manager->AddEvent(1, 1, {1, "x"});
    EXPECT_EQ(manager->GetCountdown(), 3000);
    manager->Update(0);
    ASSERT_EQ(manager->GetPriorityPackages().size(), 1u);
    EXPECT_EQ(manager->GetPriorityPackages()[0]->id, 0);
    EXPECT_TRUE(manager->GetPackages().empty());
    EXPECT_EQ(manager->GetSendState(), twot::STATE_SEND_PACKAGE);
    EXPECT_EQ(manager->GetCountdown(), 300000);
}

TEST_F(TrackingTest, ABatchOfThreeWithAnAccountKeyCountsThree) {
    auto manager = Make();
    // Two events stay below the batch size of 3, so Update creates no package of either kind. The
    // third, with the same value, completes the batch, and one event with count 3 is written in
    // place of three.
    for (int i = 0; i < 2; ++i)
        manager->AddEvent(2, 1, {5});
    manager->Update(0);
    EXPECT_TRUE(manager->GetPackages().empty());
    EXPECT_TRUE(manager->GetPriorityPackages().empty()) << "a batched event ignores the priority flag";
    manager->AddEvent(2, 0, {5});
    manager->Update(0);
    ASSERT_EQ(manager->GetPackages().size(), 1u);
    const std::string& text = manager->GetPackages()[0]->text;
    // The count has to come as a key of its own after "account", whose name contains the same
    // letters; the search therefore spans both lines.
    EXPECT_NE(text.find("\t\t\"account\" : 5,\n\t\t\"count\" : 3,\n"), std::string::npos) << text;
}

TEST_F(TrackingTest, OnlyTrueOrUpperCaseTrueMakesAnEventBatched) {
    auto manager = Make();
    // Event 3 is marked "TRUE" and is held back for its batch of 5, while event 4 is marked "True"
    // and is packed at once. That is why one package with one event and no count is expected.
    manager->AddEvent(3, 0, {1});
    manager->AddEvent(4, 0, {1});
    manager->Update(0);
    ASSERT_EQ(manager->GetPackages().size(), 1u);
    EXPECT_EQ(manager->GetPackages()[0]->eventCount, 1);
    EXPECT_EQ(manager->GetPackages()[0]->text.find("count"), std::string::npos);
}

TEST_F(TrackingTest, ABatchStillCountingIsEmittedWithItsCountAtTheNextStart) {
    auto manager = Make();
    // Two events of a batch of 5 leave a counter that is kept on disk when the manager is
    // released. The next manager does not resume counting but packs it during construction, before
    // any Update.
    manager->AddEvent(3, 0, {8});
    manager->AddEvent(3, 0, {8});
    manager->Update(0);
    manager.reset();
    manager = Make();
    ASSERT_EQ(manager->GetPackages().size(), 1u);
    EXPECT_NE(manager->GetPackages()[0]->text.find("\"count\" : 2,"), std::string::npos);
    EXPECT_NE(manager->GetPackages()[0]->text.find("\"ts\" : \"1700000000\""), std::string::npos);
}

TEST_F(TrackingTest, WithoutTheInterfaceTheDeviceIsAllZeros) {
    // The fixture gives an empty interface name, so there is no MAC text, and the device id falls
    // back to the zero address instead of a digest.
    auto manager = Make();
    EXPECT_EQ(manager->GetMacText(), "");
    EXPECT_EQ(manager->GetDeviceId(), "00:00:00:00:00:00");
    EXPECT_EQ(twot::GetMacAddress("no-such-interface0"), "");
    // The digest of a MAC text, computed apart.
    EXPECT_EQ(twot::DeviceIdFromMac("00:11:22:33:44:55"), "4a7074688ea4a32cd257f7c672d56365");
}

} // namespace

namespace {

using trackingtest::kGameId;
using trackingtest::TrackingTest;

// Damaged definitions, handed over and as the file of the documents folder, that fail part-way: no
// event is known, and the manager stands and is released as any other.
TEST_F(TrackingTest, DamagedDefinitionsKnowNoEvent) {
    // The first 60 characters end at the "<" after "note", inside event 1. The parser has by then
    // met that event's id and its first parameter, so a reader that kept partial results would
    // know event 1.
    const std::string cut = std::string(trackingtest::kDefinitions).substr(0, 60);
    for (const bool asFile : {false, true}) {
        if (asFile) Write("eventParameters.xml", cut);
        // In the file case the definitions argument is empty, so the damaged file in the documents
        // folder is the one source of definitions.
        auto manager =
            std::make_unique<twot::TrackingManager>("1.2", kGameId, 1, asFile ? "" : cut, Environment());
        manager->AddEvent(1, 0, {5, "abc"});
        EXPECT_EQ(0u, manager->GetCollectedCount()) << asFile;
    }
}

} // namespace
