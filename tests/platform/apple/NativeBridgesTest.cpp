/*
 * Checks the native bridge functions for notifications, URLs and payload dictionaries by calling
 * them and reading what the platform layer recorded. The recorded notifications and URLs are
 * process-wide lists, which the fixture empties around each test. The dictionary conversions leave
 * nothing there and are checked by the maps they return.
 */
#include "platform/apple/NativeBridges.h"
#include "platform/notifications/Notifications.h"
#include "platform/url/Url.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class NativeBridgesTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::resetNotifications();
        platform::resetOpenedUrls();
    }
    // The same reset again, so nothing scheduled or opened here is left for other suites.
    void TearDown() override { SetUp(); }

    // Varies only what cancelling looks at; the fields not set here keep their defaults.
    void schedule(int32_t id, uint32_t type, int32_t subType) {
        LocalNotificationRequest request;
        request.type = type;
        request.subType = subType;
        request.body = "Your monster is hungry";
        nativeScheduleLocalNotification(id, request);
    }
};

TEST_F(NativeBridgesTest, ScheduledNotificationsCarryTheirIdentityAsDecimalTexts) {
    LocalNotificationRequest request;
    request.type = 4;
    request.subType = -1;
    request.body = "Come back!";
    request.hasAction = false;
    // Given although hasAction is false, to show that the flag decides and the text alone has no
    // effect.
    request.action = "Play";
    request.delaySeconds = 3600;
    nativeScheduleLocalNotification(17, request);
    ASSERT_EQ(platform::scheduledLocalNotifications().size(), 1u);
    const platform::LocalNotification& scheduled = platform::scheduledLocalNotifications()[0];
    EXPECT_EQ(scheduled.body, "Come back!");
    EXPECT_EQ(scheduled.action, ""); // no action without the flag
    EXPECT_EQ(scheduled.badgeNumber, -1);
    // The numbers travel as text, sign included, so a subtype of -1 becomes "-1".
    EXPECT_EQ(scheduled.userInfo,
              (std::map<std::string, std::string>{{"LN_ID", "17"}, {"LN_SubType", "-1"}, {"LN_Type", "4"}}));
}

TEST_F(NativeBridgesTest, CancellingTakesTheFirstMatchByIdOrByType) {
    schedule(1, 5, 0);
    schedule(2, 5, 1);
    schedule(3, 7, 0);
    // With -1 as the id, the type decides. Ids 1 and 2 both have type 5, but one call removes only
    // the first, id 1, and returns 1. The second call takes id 2, and the third finds nothing and
    // returns 0.
    EXPECT_EQ(nativeCancelLocalNotification({-1, 5}), 1);
    ASSERT_EQ(platform::scheduledLocalNotifications().size(), 2u);
    EXPECT_EQ(platform::scheduledLocalNotifications()[0].userInfo.at("LN_ID"), "2");
    EXPECT_EQ(nativeCancelLocalNotification({-1, 5}), 1);
    EXPECT_EQ(nativeCancelLocalNotification({-1, 5}), 0);
    EXPECT_EQ(nativeCancelLocalNotificationById(99), 0);
    EXPECT_EQ(nativeCancelLocalNotificationById(3), 1);
    EXPECT_TRUE(platform::scheduledLocalNotifications().empty());
    // The list is empty by now, so cancelling everything needs a new entry to prove itself on.
    schedule(4, 1, 0);
    nativeCancelAllLocalNotifications();
    EXPECT_TRUE(platform::scheduledLocalNotifications().empty());
}

TEST_F(NativeBridgesTest, RemoteRegistrationAsksForBadgeSoundAndAlert) {
    nativeRegisterForRemoteNotifications();
    // The kinds are bits of one mask: badge 1, sound 2 and alert 4 add up to 7.
    EXPECT_EQ(platform::remoteNotificationRegistrations(), std::vector<int>{7});
}

TEST_F(NativeBridgesTest, UrlsAreEscapedAndOpenedOnlyWhenTheyParse) {
    // The space becomes %20, é becomes its two UTF-8 bytes, and the lone % at the end becomes %25,
    // while the separators ?, = and & stay. The next two calls, a text that is no URL and a null
    // pointer, open nothing.
    nativeOpenURL("https://example.test/a b?q=été&x=1%");
    nativeOpenURL("not a url");
    nativeOpenURL(nullptr);
    EXPECT_EQ(platform::openedUrls(),
              std::vector<std::string>{"https://example.test/a%20b?q=%C3%A9t%C3%A9&x=1%25"});
}

TEST_F(NativeBridgesTest, DictionariesBecomeStringMapsOfTextsAndNumbers) {
    using platform::Value;
    // Covers each conversion: 5 becomes "5" without decimals, nested dictionaries and arrays keep
    // their key with an empty text, and of the two "count" entries the first wins.
    const Value payload = Value::dictionary({
        {"igpcode", Value::text("PROMO")},
        {"count", Value::number(5)},
        {"ratio", Value::number(0.5)},
        {"aps", Value::dictionary({{"alert", Value::dictionary({{"body", Value::text("Hello")}})},
                                   {"badge", Value::number(1)}})},
        {"list", Value::array({Value::text("x")})},
        {"count", Value::text("repeated")},
    });
    // The caller owns the returned maps, hence the unique_ptr.
    std::unique_ptr<RemoteNotificationMaps> maps(remoteNotificationToMaps(&payload));
    EXPECT_EQ(maps->topLevel,
              (StringMap{{"aps", ""}, {"count", "5"}, {"igpcode", "PROMO"}, {"list", ""}, {"ratio", "0.5"}}));
    // Taken from the "alert" dictionary inside "aps"; the badge next to it appears in neither map.
    EXPECT_EQ(maps->alert, (StringMap{{"body", "Hello"}}));

    const Value withoutAps = Value::dictionary({{"a", Value::text("b")}});
    std::unique_ptr<RemoteNotificationMaps> plain(remoteNotificationToMaps(&withoutAps));
    EXPECT_TRUE(plain->alert.empty());
    // A null dictionary still yields a map, an empty one that the caller has to delete.
    std::unique_ptr<StringMap> empty(dictionaryToStringMap(nullptr));
    EXPECT_TRUE(empty->empty());
}

} // namespace
