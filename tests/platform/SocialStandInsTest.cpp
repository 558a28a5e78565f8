// The stand-ins the social networks reach: windows and modal controllers, the composers, the address
// book, GameKit and reachability.
#include "platform/addressbook/AddressBook.h"
#include "platform/gamekit/GameKit.h"
#include "platform/messageui/Composers.h"
#include "platform/network/Reachability.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

TEST(WindowTest, WindowsAreListedWhileTheyLiveAndTheKeyOneIsForgottenWithIt) {
    // Counted from here, so windows that already exist do not disturb the sums.
    const size_t before = platform::windows().size();
    auto first = std::make_unique<platform::Window>(platform::Rect{0, 0, 10, 20});
    auto second = std::make_unique<platform::Window>(platform::Rect{0, 0, 30, 40});
    EXPECT_EQ(platform::windows().size(), before + 2);
    first->makeKeyAndVisible();
    EXPECT_EQ(platform::keyWindow(), first.get());
    second->makeKeyAndVisible();
    EXPECT_FALSE(first->isKeyWindow());
    // The second window is the key one when it goes. The key then falls to nobody: the first
    // window, though still alive and key before, does not get it back.
    second.reset();
    EXPECT_EQ(platform::keyWindow(), nullptr);
    EXPECT_EQ(platform::windows().size(), before + 1);
}

TEST(WindowTest, AViewHasOneSuperviewAndLeavesItWhenItGoes) {
    platform::View parent, other;
    auto child = std::make_unique<platform::View>();
    parent.addSubview(child.get());
    // Adding the child elsewhere moves it: the old parent drops it with no separate removal call.
    other.addSubview(child.get());
    EXPECT_TRUE(parent.subviews().empty());
    EXPECT_EQ(child->superview(), &other);
    // Superviews list their children by raw pointer here, so a dying view has to take itself out
    // of the list.
    child.reset();
    EXPECT_TRUE(other.subviews().empty());
}

TEST(WindowTest, APresentedControllerIsDismissedByItselfOrItsPresenter) {
    platform::ViewController presenter;
    auto presented = std::make_shared<platform::ViewController>();
    std::weak_ptr<platform::ViewController> watch = presented;
    presenter.presentModalViewController(presented, true);
    EXPECT_EQ(presented->parentViewController(), &presenter);
    // Gives up the test's own reference, so the weak pointer now tells whether the presenter holds
    // one.
    presented.reset();
    ASSERT_FALSE(watch.expired()); // kept by its presenter
    // The pointer from lock() keeps the controller alive through the call in which its presenter
    // lets go of it. That temporary ends with the statement, so the next line can already find the
    // controller gone.
    watch.lock()->dismissModalViewControllerAnimated(false);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(presenter.modalViewController(), nullptr);
}

TEST(ComposerTest, TheDelegateHearsTheResultTheUserPicked) {
    platform::MailComposeViewController mail;
    // No result is -1, so a delegate that is never called shows up as a failure; Saved arrives as
    // 1.
    int heard = -1;
    mail.setMailComposeDelegate([&](platform::MailComposeViewController&, int result) { heard = result; });
    mail.finish(platform::MailComposeViewController::Saved);
    EXPECT_EQ(heard, 1);
    platform::scriptComposers({true, false, false, true});
    EXPECT_FALSE(platform::MailComposeViewController::canSendMail());
    EXPECT_FALSE(platform::MessageComposeViewController::classPresent());
    platform::resetComposers();
    EXPECT_TRUE(platform::MessageComposeViewController::canSendText());
}

TEST(AddressBookTest, TheScriptDecidesWhetherItOpensAndWhatItHolds) {
    platform::AddressBookScript script;
    // A list may hold an empty entry beside a real person, and both count: the size is 2.
    script.people = platform::AddressBookPeople{std::nullopt, platform::AddressBookPerson{}};
    platform::scriptAddressBook(script);
    EXPECT_EQ(platform::AddressBook::create()->copyArrayOfAllPeople()->size(), 2u);
    // A book that does not open is a null pointer from create(), so the reset below has to come
    // before the result is dereferenced again.
    script.opens = false;
    platform::scriptAddressBook(script);
    EXPECT_EQ(platform::AddressBook::create(), nullptr);
    platform::resetAddressBook();
    EXPECT_TRUE(platform::AddressBook::create()->copyArrayOfAllPeople()->empty());
}

TEST(GameKitTest, HeldCompletionsRunOnAWorkerThreadWhenDelivered) {
    platform::GameKitScript script;
    script.holdCompletions = true;
    script.authenticates = true;
    platform::scriptGameKit(script);
    std::thread::id ranOn;
    // With completions held, this returns before the handler has run, and the player is not yet
    // authenticated; delivery changes both.
    platform::GameKitLocalPlayer::localPlayer().authenticateWithCompletionHandler(
        [&](const std::optional<platform::GameKitError>&) { ranOn = std::this_thread::get_id(); });
    EXPECT_FALSE(platform::GameKitLocalPlayer::localPlayer().isAuthenticated());
    // Returns how many completions it ran, here one. The handler's write to ranOn is read right
    // after without a lock, so the worker must be done by the time this returns.
    EXPECT_EQ(platform::deliverGameKitCompletions(), 1u);
    // A default id belongs to no thread, so this check shows that the handler ran at all and the
    // next one that it ran elsewhere.
    EXPECT_NE(ranOn, std::thread::id());
    EXPECT_NE(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(platform::GameKitLocalPlayer::localPlayer().isAuthenticated());
    platform::resetGameKit();
    EXPECT_FALSE(platform::GameKitLocalPlayer::localPlayer().isAuthenticated());
}

TEST(ReachabilityTest, AScriptedAnswerReplacesTheMachinesUntilReset) {
    unsigned flags = 0;
    platform::scriptReachability(platform::kReachabilityReachable);
    ASSERT_TRUE(platform::readReachabilityFlags(flags));
    EXPECT_EQ(flags, 2u);
    // An empty answer scripts a failed read, which also clears the flags: the 2 from the read
    // above must not survive it.
    platform::scriptReachability(std::nullopt);
    EXPECT_FALSE(platform::readReachabilityFlags(flags));
    EXPECT_EQ(flags, 0u);
    platform::resetReachability();
    EXPECT_TRUE(platform::readReachabilityFlags(flags)); // the machine lists its interfaces
}

} // namespace
