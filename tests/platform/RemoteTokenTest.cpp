/*
 * Registers once for each setting in a table, through the process environment, and compares the
 * complete list of tokens heard, so a wrong token and an unexpected call both fail.
 */
#include "platform/notifications/Notifications.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kAlertTypes = 7;

// A registration hands the configured token to the handler; a missing or damaged setting gives none.
TEST(RemoteTokenTest, ARegistrationGivesTheConfiguredTokenOnly) {
    struct Case {
        const char* setting; // null: unset
        std::vector<std::vector<uint8_t>> heard;
    };
    // Hex digits are read in pairs, in either case: "00aBff" gives 00, ab, ff. An odd digit count,
    // a letter outside hex or a 0x prefix voids the whole setting.
    const Case cases[] = {
        {"00aBff", {{0x00, 0xab, 0xff}}}, {nullptr, {}}, {"", {}}, {"0ab", {}}, {"zz", {}}, {"0x12", {}}};
    for (const Case& c : cases) {
        if (c.setting)
            setenv("FABLEMOOR_PUSH_TOKEN", c.setting, 1);
        else
            unsetenv("FABLEMOOR_PUSH_TOKEN");
        std::vector<std::vector<uint8_t>> heard;
        platform::setRemoteTokenHandler([&](const std::vector<uint8_t>& token) { heard.push_back(token); });
        platform::registerForRemoteNotifications(kAlertTypes);
        EXPECT_EQ(heard, c.heard) << (c.setting ? c.setting : "unset");
        platform::resetNotifications();
    }
    unsetenv("FABLEMOOR_PUSH_TOKEN");
}

} // namespace
