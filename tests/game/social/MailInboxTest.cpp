#include "game/social/MailInbox.h"

#include "engine/save/SaveArchive.h"
#include "game/social/NetworkStatus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace {

// Exit codes of the child that looks at the singletons from an exit handler.
constexpr int kNullAfterExit = 3;
constexpr int kStillThere = 4;

// Registered before the objects are made, so it runs after their destruction.
void lookAfterExit() {
    _exit(MailInbox::GetInstance() == nullptr && NetworkStatus::GetInstance() == nullptr ? kNullAfterExit
                                                                                         : kStillThere);
}

TEST(MailInboxDeathTest, AfterTheExitDestroyedThemTheSingletonsAnswerNull) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh child that made neither object yet
    EXPECT_EXIT(
        {
            std::atexit(lookAfterExit);
            if (MailInbox::GetInstance() && NetworkStatus::GetInstance()) std::exit(0);
            _exit(kStillThere);
        },
        ::testing::ExitedWithCode(kNullAfterExit), "");
}

// A count larger than the messages behind it (a cut or damaged save) keeps only the messages read.
TEST(MailInboxTest, ACountPastTheStoredMessagesKeepsOnlyThoseRead) {
    SaveArchive archive(true);
    archive.Apply(SaveArchive::Stream1).WriteSize(3).WriteString("a gift from a friend");
    archive.Reset();
    MailInbox& inbox = *MailInbox::GetInstance();
    inbox.Load(archive.Apply(SaveArchive::Stream1));
    EXPECT_TRUE(archive.HasReadError());
    EXPECT_EQ(inbox.GetMessageCount(), 1u);

    SaveArchive empty(true);
    empty.Apply(SaveArchive::Stream1).WriteSize(0);
    empty.Reset();
    inbox.Load(empty.Apply(SaveArchive::Stream1));
    EXPECT_EQ(inbox.GetMessageCount(), 0u);
}

} // namespace
