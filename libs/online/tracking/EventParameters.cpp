// The event definitions and the event adder.
#include "online/tracking/TrackingManager.h"

#include "twwebtools/Mutex.h"

#include "SlimXml/XmlDocument.h"

#include <json/json.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace twot {
namespace {

// The styled writer puts " : " between a name and its value, and PatchBatchCount searches for
// exactly that spacing. Another writer here would leave batch counts unpatched.
std::string serialise(const Json::Value& event) {
    std::ostringstream text;
    Json::StyledStreamWriter("\t").write(text, event);
    return text.str();
}

// Only the exact spellings "true" and "TRUE" count; a missing attribute or "True" means not
// batchable.
bool isBatchable(slim::XmlNode& definition) {
    const slim::XmlAttribute* batchable = definition.findAttribute("batchable");
    return batchable &&
           (std::strcmp(batchable->value, "true") == 0 || std::strcmp(batchable->value, "TRUE") == 0);
}

} // namespace

void TrackingManager::IndexEventParameters() {
    if (definitions_->children.empty()) return;
    slim::XmlNode* root = definitions_->children.front();
    for (slim::XmlNode* child : root->children) {
        if (child->type != slim::ELEMENT) continue;
        const slim::XmlAttribute* id = child->findAttribute("id");
        // The table points into the tree owned by definitions_, so that document must stay loaded
        // as long as the table is used. When an id occurs twice, the later element wins.
        if (id) eventTable_[int32_t(std::strtol(id->value, nullptr, 10))] = child;
    }
}

void TrackingManager::AddEvent(int32_t eventId, int32_t priority, const std::vector<EventValue>& values) {
    const auto found = eventTable_.find(eventId);
    if (found == eventTable_.end()) return;
    slim::XmlNode& definition = *found->second;
    Json::Value event(Json::objectValue);
    event["type"] = eventId;
    // The placeholders stay until Stamp fills them in. Equal batched events therefore serialise to
    // equal text, which CountBatchedEvent uses as its key.
    event["ts"] = "INSERT_TS_HERE";
    event["token"] = "INSERT_TOKEN_HERE";
    Json::Value data(Json::objectValue);
    data["ver"] = gameVersion_;
    size_t index = 0;
    for (const slim::XmlNode* parameter : definition.children) {
        // Values pair with element children in order: with three parameters and two values, the
        // third parameter is left out of the data.
        if (index >= values.size() || index >= kMaxValues) break;
        if (parameter->type != slim::ELEMENT) continue;
        const EventValue& value = values[index++];
        data[parameter->value] = value.isText ? Json::Value(value.text) : Json::Value(value.number);
    }
    auto collected = std::make_unique<CollectedEvent>();
    collected->eventId = eventId;
    // A batchable definition overrides the caller's priority.
    if (isBatchable(definition)) {
        collected->kind = EVENT_BATCHED;
        data["count"] = 0;
    } else {
        collected->kind = priority == 1 ? EVENT_PRIORITY : EVENT_NORMAL;
    }
    event["data"] = data;
    collected->text = serialise(event);
    queueMutex_->Lock();
    collected_.push_back(std::move(collected));
    queueMutex_->Unlock();
}

} // namespace twot
