// The tutorial's dialogs, window, goal texts and guide arrow on the shipped sample movies.
#include "support/game/GameFixture.h"
#include "support/game/SampleMovies.h"

#include "engine/ui/TutorialDialogs.h"
#include "plume/display/Character.h"
#include "support/ContractMovie.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr char kDialog[] = "menus_Prompt.DialogTuto";
constexpr char kTopDialog[] = "menus_Prompt.DialogTutoTop";
constexpr char kStory[] = "menus_Prompt.DialogStory";
// Open and closed are frame labels, shared by the three dialogs. A closed dialog is recognised by
// its frame, not by its visibility.
constexpr char kOpened[] = "activated";
constexpr char kClosed[] = "disabled";

// Runs the tutorial functions against a game with the sample movies loaded. The dialogs live in
// the menu movie, while the big window, the goal texts and the arrow live in the HUD movie, so
// each test reads through menu() or hud() accordingly.
class TutorialDialogsTest : public gametest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        movies_ = std::make_unique<gametest::SampleMovies>(*game_);
    }
    // The sample movies are released last, so they still exist while the base class cleans up.
    void TearDown() override {
        GameFixture::TearDown();
        movies_.reset();
    }
    // Looks the clip up anew on each call, so after ReplaceMenus the path is resolved in the movie
    // the manager holds then. The movie must be loaded, as the pointer is not checked.
    plume::CharacterHandle menu(const std::string& path) const {
        return game_->GetMenuManager()->GetMovie()->find(path.c_str());
    }
    plume::CharacterHandle hud(const std::string& path) const {
        return game_->GetHud()->GetMovie()->find(path.c_str());
    }
    // Whether the clip stands on the label's frame.
    static bool At(const plume::CharacterHandle& clip, const char* label) {
        // Validity comes first, so a path that finds no clip never counts as standing on a label.
        return clip.isValid() && clip.getCurrentFrame() == clip.getFrameForLabel(label);
    }
    std::string menuText(const std::string& path) const { return menu(path).getText().c_str(); }
    std::string hudText(const std::string& path) const { return hud(path).getText().c_str(); }

    std::unique_ptr<gametest::SampleMovies> movies_;
};

TEST_F(TutorialDialogsTest, TheDialogsStartClosedAndOpenOnTheirLabel) {
    // The tests of opening and closing rest on this start state, so a dialog found elsewhere ends
    // the test here.
    for (const char* dialog : {kDialog, kTopDialog, kStory})
        ASSERT_TRUE(At(menu(dialog), kClosed)) << dialog;
    ShowTutorialDialog();
    EXPECT_TRUE(menu(kDialog).isVisible());
    EXPECT_TRUE(At(menu(kDialog), kOpened));
    EXPECT_TRUE(At(menu(kTopDialog), kClosed)) << "the top dialog is another clip";
    DisableTutorialDialog();
    EXPECT_TRUE(At(menu(kDialog), kClosed));
}

TEST_F(TutorialDialogsTest, HidingTheTutorialDialogsClosesTheTopOneOnly) {
    ShowTutorialDialog();
    ShowTutorialTopDialog(nullptr);
    ASSERT_TRUE(At(menu(kTopDialog), kOpened));
    // Despite its plural name the call leaves the bottom dialog open; that one is closed by
    // DisableTutorialDialog.
    HideTutorialDialogs();
    EXPECT_TRUE(At(menu(kTopDialog), kClosed));
    EXPECT_TRUE(At(menu(kDialog), kOpened)) << "the bottom dialog stays up";
}

// Lives outside the test so that the callback can count without capturing anything. The test
// resets it before use, since it keeps its value between runs in one process.
int shownCalls = 0;

TEST_F(TutorialDialogsTest, TheTopDialogsCallbackRunsOnceItIsShown) {
    shownCalls = 0;
    ShowTutorialTopDialog([] { ++shownCalls; });
    // No frame is advanced between the call and this check, so the callback has to run within
    // ShowTutorialTopDialog itself.
    EXPECT_EQ(1, shownCalls);
    EXPECT_TRUE(menu(kTopDialog).isVisible());
}

TEST_F(TutorialDialogsTest, TextsGoIntoTheirDialogsFieldsWithoutTheStyleCodes) {
    ShowTutorialText("Welcome \\1home\\0!");
    ShowTutorialTopText("Goals");
    const std::string bottom = menuText(std::string(kDialog) + ".tuto_bg.tutoDialogText");
    // The pieces are searched for one by one because the style code splits the text into runs; the
    // test does not depend on how the field joins them. The plain "Goals" below can be compared
    // whole.
    EXPECT_NE(std::string::npos, bottom.find("Welcome ")) << bottom;
    EXPECT_NE(std::string::npos, bottom.find("home")) << bottom;
    EXPECT_EQ(std::string::npos, bottom.find("\\1")) << "a style code becomes a font run: " << bottom;
    EXPECT_EQ("Goals", menuText(std::string(kTopDialog) + ".tuto_bg.tutoDialogText"));
}

TEST_F(TutorialDialogsTest, TheBackgroundsMoveToTheirFrames) {
    struct Case {
        void (*set)(int32_t);
        const char* background;
    };
    // Both setters have the same signature, so one loop serves them. Going to frame 1 and back to
    // 0 proves that 0 is really set and not just the frame the clip started on.
    for (const Case& c : {Case{&SetTutorialBackgroundFrame, "menus_Prompt.DialogTuto.tuto_bg"},
                          Case{&SetTutorialTopBackgroundFrame, "menus_Prompt.DialogTutoTop.tuto_bg"}}) {
        c.set(1);
        EXPECT_EQ(1, menu(c.background).getCurrentFrame()) << c.background;
        c.set(0);
        EXPECT_EQ(0, menu(c.background).getCurrentFrame()) << c.background;
    }
    // The loop left both backgrounds on frame 0; moving the bottom one to 1 must not carry the top
    // one along.
    SetTutorialBackgroundFrame(1);
    EXPECT_EQ(0, menu("menus_Prompt.DialogTutoTop.tuto_bg").getCurrentFrame()) << "each dialog its own";
}

TEST_F(TutorialDialogsTest, TheStoryDialogShowsItsTextAtOnceAndClosesOnItsLabel) {
    ShowTutorialDialog();
    ShowStoryDialog("Long ago", "portrait");
    EXPECT_TRUE(menu(kStory).isVisible());
    EXPECT_TRUE(At(menu(kStory), kOpened));
    // Read straight after the call, with no frame in between: the whole text is there at once and
    // not built up over time.
    EXPECT_EQ("Long ago", menuText(std::string(kStory) + ".tuto_bg.tutoDialogText"));
    EXPECT_TRUE(At(menu(kDialog), kOpened)) << "over the dialog that is up";
    HideStoryDialog();
    EXPECT_TRUE(At(menu(kStory), kClosed));
}

TEST_F(TutorialDialogsTest, TheBigWindowTakesItsTextsAndShowsAndHides) {
    // The texts are set and read before the window is shown, so its fields have to be reachable
    // while it is still hidden.
    SetBigTutorialTitle("Care");
    SetBigTutorialText("Feed your monster.");
    EXPECT_EQ("Care", hudText("big_tutorial.big_tuto.tf_title"));
    EXPECT_EQ("Feed your monster.", hudText("big_tutorial.big_tuto.tf_paragraph"));
    ShowBigTutorial();
    EXPECT_TRUE(hud("big_tutorial").isVisible());
    EXPECT_TRUE(At(hud("big_tutorial"), "show"));
    HideBigTutorial();
    // This clip's closed label is "hidden", unlike the "disabled" of the dialogs.
    EXPECT_TRUE(At(hud("big_tutorial"), "hidden"));
}

TEST_F(TutorialDialogsTest, EachGoalTextHasItsField) {
    struct Case {
        void (*set)(const std::string&);
        const char* field;
    };
    const Case cases[] = {
        {&SetTutorialGoalTitle, "txtutotitle"},       {&SetTutorialGoalDescription, "txdescript"},
        {&SetTutorialGoalRewardText, "txtutoreward"}, {&SetTutorialGoalTaskNumber1, "txtutogoalnum1"},
        {&SetTutorialGoalTaskText1, "txtutogoal1"},   {&SetTutorialGoalTaskNumber2, "txtutogoalnum2"},
        {&SetTutorialGoalTaskText2, "txtutogoal2"},   {&SetTutorialGoalTaskNumber3, "txtutogoalnum3"},
        {&SetTutorialGoalTaskText3, "txtutogoal3"}};
    // All fields are written before the first is read. If the setter for number 2 wrote into
    // txtutogoalnum1, the second loop would find the wrong text there, while checking right after
    // each call would miss a field overwritten later.
    for (const Case& c : cases)
        c.set(std::string("text of ") + c.field);
    for (const Case& c : cases)
        EXPECT_EQ(std::string("text of ") + c.field, hudText(c.field)) << c.field;
}

TEST_F(TutorialDialogsTest, TheArrowIsPlacedInTwipsAndLandsOnTheScreenPoint) {
    plume::CharacterHandle arrow = hud("tutoarrow");
    ASSERT_TRUE(arrow.isValid());
    EXPECT_FALSE(arrow.isVisible()) << "hidden until shown";
    // The function takes movie pixels and stores twips, 20 to the pixel: 10 becomes 200 and 15
    // becomes 300. The rotation is in degrees and passes through unscaled.
    ShowTutorialArrow(10, 15, 90);
    EXPECT_FLOAT_EQ(200, arrow.getPosition().x);
    EXPECT_FLOAT_EQ(300, arrow.getPosition().y);
    EXPECT_DOUBLE_EQ(90, arrow.getMember("_rotation").toNumber());
    EXPECT_TRUE(arrow.isVisible());
    EXPECT_TRUE(arrow.isEnabled());
    // The container's 1/20 brings the tip back to the movie point the script gave.
    const plume::Point tip = arrow.getCharacter()->getWorldMatrix().transform(plume::Point(0, 0));
    // The arrow's own origin, taken through all its parents: 200 / 20 = 10 and 300 / 20 = 15. A
    // tolerance is needed because 1/20 has no exact binary form.
    EXPECT_NEAR(10, tip.x, 1e-3);
    EXPECT_NEAR(15, tip.y, 1e-3);

    SetTutorialArrowPosition(1, 2);
    EXPECT_FLOAT_EQ(20, arrow.getPosition().x);
    EXPECT_FLOAT_EQ(40, arrow.getPosition().y);
    EXPECT_DOUBLE_EQ(90, arrow.getMember("_rotation").toNumber()) << "moving keeps the rotation";
    // Hiding also disables the clip, just as showing enabled it.
    HideTutorialArrow();
    EXPECT_FALSE(arrow.isVisible());
    EXPECT_FALSE(arrow.isEnabled());
}

// Swaps the menu movie for one that holds only the three icon clips, each with a loadIcon method
// whose calls are recorded. This checks the request and its argument without loading a picture.
TEST_F(TutorialDialogsTest, ThePortraitsAreAskedToLoadTheirPicture) {
    testsupport::ContractClip bottom, top, story;
    bottom.path = "menus_Prompt.DialogTuto.tuto_bg.icon";
    top.path = "menus_Prompt.DialogTutoTop.tuto_bg.icon";
    story.path = "menus_Prompt.DialogStory.tuto_bg.icon";
    bottom.methods = top.methods = story.methods = {"loadIcon"};
    movies_->ReplaceMenus(*game_, testsupport::contractMovie({bottom, top, story}));
    SetTutorialIcon("owl");
    SetTutorialTopIcon("fox");
    // A null name must still reach the clip, as an empty string, and not be skipped.
    SetTutorialIcon(nullptr);
    ShowStoryDialog("", "bear");
    // The vectors are compared whole, so the order of the calls counts, and an extra or missing
    // one fails the test too.
    const std::vector<std::string> expected = {"menus_Prompt.DialogTuto.tuto_bg.icon.loadIcon(owl)",
                                               "menus_Prompt.DialogTutoTop.tuto_bg.icon.loadIcon(fox)",
                                               "menus_Prompt.DialogTuto.tuto_bg.icon.loadIcon(\"\")",
                                               "menus_Prompt.DialogStory.tuto_bg.icon.loadIcon(bear)"};
    EXPECT_EQ(expected, testsupport::contractCalls(*game_->GetMenuManager()->GetMovie()));
}

} // namespace
