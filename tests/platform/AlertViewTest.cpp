#include "platform/ui/AlertView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Keeps the answers and, like the game, lets go of its alert when it hears one.
class AnsweringDelegate : public platform::AlertViewDelegate {
public:
    void alertViewDidDismiss(platform::AlertView& alert, int buttonIndex) override {
        answers.push_back({alert.tag(), buttonIndex});
        stillShown = alert.isVisible();
        held.reset();
    }
    std::vector<std::pair<int32_t, int>> answers;
    std::shared_ptr<platform::AlertView> held;
    bool stillShown = true;
};

class AlertViewTest : public ::testing::Test {
protected:
    void TearDown() override { platform::resetAlerts(); }
    AnsweringDelegate delegate_;
};

TEST_F(AlertViewTest, TheCancelButtonComesFirstAndAnAbsentOneLeavesTheOthersFromZero) {
    platform::AlertView both("Title", "Message", nullptr, std::string("Later"), {"Show me", "Never"});
    EXPECT_TRUE(both.hasCancelButton());
    EXPECT_EQ(both.buttons(), (std::vector<std::string>{"Later", "Show me", "Never"}));
    platform::AlertView others("Title", "Message", nullptr, std::nullopt, {"Show me"});
    EXPECT_FALSE(others.hasCancelButton());
    EXPECT_EQ(others.buttons(), std::vector<std::string>{"Show me"});
}

TEST_F(AlertViewTest, AShownAlertWaitsUntilAnsweredThenTellsItsDelegate) {
    auto first = std::make_shared<platform::AlertView>("T", "one", &delegate_, std::string("OK"));
    auto second = std::make_shared<platform::AlertView>("T", "two", &delegate_, std::string("No"),
                                                        std::vector<std::string>{"Yes"});
    first->setTag(1);
    second->setTag(2);
    platform::AlertView::show(first);
    platform::AlertView::show(second);
    platform::AlertView::show(first); // already shown
    ASSERT_EQ(platform::shownAlerts().size(), 2u);
    EXPECT_EQ(platform::shownAlerts()[0], first);
    EXPECT_TRUE(first->isVisible());

    EXPECT_FALSE(platform::answerAlert(*second, 2)); // no such button
    delegate_.held = second;
    platform::AlertView* answered = second.get();
    second.reset();
    EXPECT_TRUE(platform::answerAlert(*answered, 1));
    EXPECT_FALSE(delegate_.stillShown);
    EXPECT_EQ(delegate_.answers, (std::vector<std::pair<int32_t, int>>{{2, 1}}));
    ASSERT_EQ(platform::shownAlerts().size(), 1u);
    EXPECT_FALSE(platform::answerAlert(*first, -1));
    EXPECT_TRUE(platform::answerAlert(*first, 0));
    EXPECT_FALSE(platform::answerAlert(*first, 0)); // gone
    EXPECT_TRUE(platform::shownAlerts().empty());
}

} // namespace
