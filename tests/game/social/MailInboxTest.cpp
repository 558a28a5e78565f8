#include "game/social/MailInbox.h"

#include "engine/save/SaveArchive.h"
#include "game/uilink/UiQueries.h"

#include <gtest/gtest.h>

namespace {

// A count larger than the messages behind it (a cut or damaged save) keeps only the messages read.
TEST(MailInboxTest, ACountPastTheStoredMessagesKeepsOnlyThoseRead) {
    SaveArchive archive(true);
    archive.Apply(SaveArchive::Stream1).WriteSize(3).WriteString("a gift from a friend");
    archive.Reset();
    MailInbox inbox(UiQueries::NoScreens());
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
