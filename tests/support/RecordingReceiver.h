#pragma once

#include "twf/event/CoreEvent.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// A framework event receiver that keeps a copy of every record it is asked about and answers
// `consume`; `onRecord` runs first when set.
class RecordingReceiver : public twf::EventReceiver {
public:
    explicit RecordingReceiver(std::string name = {}, std::vector<std::string>* log = nullptr)
        : name_(std::move(name)), log_(log) {}

    bool onEvent(twf::CoreEvent& event) override {
        if (onRecord) onRecord(event);
        twf::CoreEvent::DataType copy{};
        const bool sized = sizedType == 0 || event.type == sizedType;
        std::memcpy(copy.bytes, &event, sized ? recordSize : sizeof(twf::CoreEvent));
        records.push_back(copy);
        if (log_) log_->push_back(name_);
        return consume;
    }

    template <typename Record> const Record& record(size_t i) const {
        return *reinterpret_cast<const Record*>(records.at(i).bytes);
    }

    bool consume = false;
    size_t recordSize = sizeof(twf::CoreEvent); // how much of each record to keep; at most its size
    uint16_t sizedType = 0; // when set, records of other types keep only their type and flags
    std::function<void(twf::CoreEvent&)> onRecord;
    std::vector<twf::CoreEvent::DataType> records;

private:
    std::string name_;
    std::vector<std::string>* log_;
};

} // namespace testsupport
