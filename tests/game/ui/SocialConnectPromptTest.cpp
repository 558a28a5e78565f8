// The offer to connect a social network: pushed at once over the shade, its message by the networks the
// player is logged in on.
#include "game/SocialFixture.h"

#include "core/constants/ConstantsTable.h"
#include "game/ui/common/PopupDialogs.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

using gametest::contractClip;
using gametest::contractMethods;

// Path of the clip whose visibility tells whether the shade is up.
constexpr char kShade[] = "menus_Prompt.shade";
// Entries of the Menus table (texts 65601, 65602, 65692 and 65693).
constexpr int kFacebookEntry = 65, kCommunityEntry = 66, kYesEntry = 156, kNoEntry = 157;

class SocialConnectPromptTest : public gametest::SocialFixture {
protected:
    void SetUp() override {
        SocialFixture::SetUp();
        UseTexts({{kFacebookEntry, "Connect on Facebook?"},
                  {kCommunityEntry, "Connect with your friends?"},
                  {kYesEntry, "Connect"},
                  {kNoEntry, "Later"}});
        // The root records pushes and pops and the prompt its text and uid; the shade needs no
        // methods, as just its visibility is read.
        UseMenuMovie({contractClip("", {"PushMenu", "PopMenu"}),
                      contractMethods("menu_prompt", {"fillPrompt", "setUid"}),
                      testsupport::contractClip(kShade)});
        setString(ConstantId::SocialConnectPromptTitle, "connect.png");
    }
};

TEST_F(SocialConnectPromptTest, TheCommunitysTextShowsOnlyWhenLoggedInThereAndNotOnFacebook) {
    struct Case {
        const char* name;
        uint32_t providers;
        const char* message;
    };
    // The providers are bits: 4 is Facebook and 2 the community. With both set, 2 | 4 = 6, the
    // Facebook text shows, so the community's needs bit 2 without bit 4.
    const Case cases[] = {{"nowhere", 0, "Connect on Facebook?"},
                          {"Facebook", 4, "Connect on Facebook?"},
                          {"community", 2, "Connect with your friends?"},
                          {"both", 2 | 4, "Connect on Facebook?"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new manager for each case, so that logins from the case before do not carry over.
        delete game_->friendManager;
        game_->friendManager = new FriendManager(game_->socialConnection);
        if (c.providers) {
            // The login is started, then finished with the same provider bits, and the manager is
            // updated before the prompt reads who is logged in. Case 0 skips all this and stays
            // logged out.
            game_->friendManager->LogInProvider(int32_t(c.providers), FriendManager::kNetworksLogin, nullptr);
            game_->GetSocialConnection().FinishLogin(true, c.providers);
            game_->friendManager->Update();
        }
        // Hidden first, so that a shade left up by the previous case cannot pass for one raised by
        // this prompt.
        HidePromptShade();
        // The movie is shared by all cases, so just the calls logged after this point are
        // compared.
        const size_t before = Calls().size();
        ShowSocialConnectPrompt("connectPrompt");
        const std::vector<std::string> calls = Calls();
        // The order counts: the prompt gets its title, message and buttons, then its uid, and is
        // pushed last, already filled. The push is expected at once, with no update in between.
        const std::vector<std::string> expected = {
            "menu_prompt.fillPrompt(connect.png, " + std::string(c.message) + ", Connect,Later)",
            "menu_prompt.setUid(connectPrompt)", "PushMenu(menu_prompt)"};
        EXPECT_EQ(std::vector<std::string>(calls.begin() + std::ptrdiff_t(before), calls.end()), expected);
        EXPECT_TRUE(game_->menuManager->GetMovie()->find(kShade).isVisible());
    }
}

} // namespace
