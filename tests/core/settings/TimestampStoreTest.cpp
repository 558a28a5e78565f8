#include "SettingsFixture.h"

#include "core/settings/TimestampStore.h"

namespace {

int32_t fakeNow = 1700000000;
int32_t fakeClock() {
    return fakeNow;
}

// A store of its own for each test (the shared one lives for the process).
struct Timestamps : TimestampStore {};

class TimestampStoreTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        fakeNow = 1700000000;
        TimestampStore::SetClock(fakeClock);
    }
    void TearDown() override {
        TimestampStore::SetClock(nullptr);
        SettingsTest::TearDown();
    }
};

TEST_F(TimestampStoreTest, UnsetKeysHaveElapsedAndReadAsNow) {
    Timestamps store;
    EXPECT_TRUE(store.HasElapsed("inbox", 0));
    EXPECT_TRUE(store.HasElapsed("inbox", 100000));
    EXPECT_EQ(fakeNow, store.GetTime("inbox"));
}

TEST_F(TimestampStoreTest, AMinuteAfterSettingNow) {
    Timestamps store;
    store.SetTime("gift", fakeNow);
    EXPECT_TRUE(store.HasElapsed("gift", 0));
    EXPECT_FALSE(store.HasElapsed("gift", 60));
    fakeNow += 59;
    EXPECT_FALSE(store.HasElapsed("gift", 60));
    fakeNow += 1;
    EXPECT_TRUE(store.HasElapsed("gift", 60));
}

TEST_F(TimestampStoreTest, TimesAreLittleEndianBase64AndSurviveAReload) {
    {
        Timestamps store;
        store.SetTime("one", 1);
        EXPECT_EQ("AQAAAA==", store.Get("one"));
        store.SetTime("later", fakeNow + 500);
    }
    Timestamps reloaded;
    EXPECT_EQ(1, reloaded.GetTime("one"));
    EXPECT_EQ(fakeNow + 500, reloaded.GetTime("later"));
    EXPECT_FALSE(reloaded.HasElapsed("later", 1));
    reloaded.Set("short", "AQA");
    EXPECT_EQ(fakeNow, reloaded.GetTime("short"));
}

} // namespace
