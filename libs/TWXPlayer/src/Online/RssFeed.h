#pragma once

#include <string>
#include <vector>

namespace slim {
struct XmlNode;
}

// The records of an RSS reply: channels with their items, each field the text of its element.
struct item {
    std::string id, title, description, link, attachmentId, fileType, fileSize, width, height, times,
        leftButton, rightButton;
};

struct channel {
    std::string title, link, description;
    std::vector<item> items;
};

using ChannelList = std::vector<channel>;

void ReadRssFeed(ChannelList& channels, slim::XmlNode* rss);
void ReadRssChannel(channel& target, slim::XmlNode* element);
void ReadRssItem(item& target, slim::XmlNode* element);
// Replaces the list by the channels of an RSS text; a text that is not XML or has no "rss"
// element leaves the list as it was. False then.
bool ReadRssReply(ChannelList& channels, const char* payload, size_t length);
