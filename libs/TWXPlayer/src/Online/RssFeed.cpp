#include "TWXPlayer/src/Online/RssFeed.h"

#include "SlimXml/XmlDocument.h"

#include <cstring>

namespace {

std::string textOf(slim::XmlNode* parent, const char* name) {
    slim::XmlNode* child = parent->findChild(name);
    return child && child->value ? child->value : "";
}

template <typename Record, typename Reader>
void readEach(slim::XmlNode* parent, const char* name, std::vector<Record>& records, Reader read) {
    slim::NodeIterator at;
    for (slim::XmlNode* child = parent->findFirstChild(name, at); child;
         child = parent->findNextChild(name, at)) {
        records.emplace_back();
        read(records.back(), child);
    }
}

} // namespace

void ReadRssItem(item& target, slim::XmlNode* element) {
    struct Field {
        const char* name;
        std::string item::*member;
    };
    static const Field fields[] = {{"id", &item::id},
                                   {"title", &item::title},
                                   {"description", &item::description},
                                   {"link", &item::link},
                                   {"attachment_id", &item::attachmentId},
                                   {"fileType", &item::fileType},
                                   {"fileSize", &item::fileSize},
                                   {"width", &item::width},
                                   {"height", &item::height},
                                   {"times", &item::times},
                                   {"button_left", &item::leftButton},
                                   {"button_right", &item::rightButton}};
    for (const Field& field : fields)
        target.*field.member = textOf(element, field.name);
}

void ReadRssChannel(channel& target, slim::XmlNode* element) {
    target.title = textOf(element, "title");
    target.link = textOf(element, "link");
    target.description = textOf(element, "description");
    readEach(element, "item", target.items, ReadRssItem);
}

void ReadRssFeed(ChannelList& channels, slim::XmlNode* rss) {
    readEach(rss, "channel", channels, ReadRssChannel);
}

bool ReadRssReply(ChannelList& channels, const char* payload, size_t length) {
    if (!payload) return false;
    slim::XmlDocument document;
    const bool loaded = document.loadFromCopy(payload, length);
    slim::XmlNode* rss = loaded ? document.findChild("rss") : nullptr;
    if (!rss) return false;
    channels.clear();
    ReadRssFeed(channels, rss);
    return true;
}
