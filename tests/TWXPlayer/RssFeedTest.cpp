#include "TWXPlayer/src/Online/RssFeed.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool read(ChannelList& channels, const std::string& text) {
    return ReadRssReply(channels, text.data(), text.size());
}

TEST(RssFeedTest, ChannelsAndTheirItemsComeInDocumentOrder) {
    const std::string feed =
        "<rss><channel><title>News</title><link>l1</link><description>d1</description>"
        "<item><id>1</id><title>a</title><button_left>ok</button_left></item>"
        "<other><id>x</id></other>"
        "<item><id>2</id><fileSize>30</fileSize></item>"
        "<item><id>3</id><attachment_id>9</attachment_id><button_right>no</button_right></item>"
        "</channel><channel><title>Second</title></channel></rss>";
    ChannelList channels;
    ASSERT_TRUE(read(channels, feed));
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[0].title, "News");
    EXPECT_EQ(channels[0].link, "l1");
    EXPECT_EQ(channels[0].description, "d1");
    ASSERT_EQ(channels[0].items.size(), 3u);
    EXPECT_EQ(channels[0].items[0].id, "1");
    EXPECT_EQ(channels[0].items[0].title, "a");
    EXPECT_EQ(channels[0].items[0].leftButton, "ok");
    EXPECT_EQ(channels[0].items[0].description, "");
    EXPECT_EQ(channels[0].items[1].fileSize, "30");
    EXPECT_EQ(channels[0].items[2].attachmentId, "9");
    EXPECT_EQ(channels[0].items[2].rightButton, "no");
    EXPECT_EQ(channels[1].title, "Second");
    EXPECT_TRUE(channels[1].items.empty());
}

TEST(RssFeedTest, AReplyThatIsNoFeedKeepsThePreviousList) {
    ChannelList channels(1);
    channels[0].title = "kept";
    for (const std::string& text : {std::string("ok"), std::string("<feed><channel/></feed>"), std::string(),
                                    std::string("\xEF\xBB\xBF<rss/>")})
        EXPECT_FALSE(read(channels, text)) << text;
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].title, "kept");
    EXPECT_TRUE(read(channels, "<rss></rss>"));
    EXPECT_TRUE(channels.empty());
}

} // namespace
