// The tracking library's queue as it finds it at start: the input cut at every "\x01" into the two
// data files, the priority file, the batch counters and the event definitions. The manager reads them,
// takes events of every kind, packs them, writes its queue back and reads it again, offline.
#include "FuzzInput.h"

#include "online/tracking/TrackingManager.h"
#include "support/FsSandbox.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// In the order of the input's parts.
const char* const kQueueFiles[] = {"tracking_data1.dat", "tracking_data2.dat", "prio_tracking_data.dat",
                                   "batched_tracked_events.dat"};

twot::TrackingEnvironment offline(const std::string& folder) {
    twot::TrackingEnvironment environment;
    environment.documentsDirectory = folder;
    environment.isNetworkReachable = [] { return false; };
    environment.now = [](uint64_t& seconds, uint32_t& microseconds) {
        seconds = 1700000000;
        microseconds = 42;
    };
    return environment;
}

std::vector<std::string> parts(const std::string& input) {
    std::vector<std::string> cut;
    size_t start = 0;
    for (size_t end = input.find('\x01'); cut.size() < 4 && end != std::string::npos;
         end = input.find('\x01', start)) {
        cut.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    cut.push_back(input.substr(start));
    return cut;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const testsupport::FsSandbox sandbox;
    const std::string folder = sandbox.file("queue");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::vector<std::string> cut = parts(fuzzsupport::inputText(data, size));
    for (size_t i = 0; i + 1 < cut.size(); ++i)
        std::ofstream(folder + "/" + kQueueFiles[i], std::ios::binary) << cut[i];
    const std::string definitions = cut.size() == 5 ? cut.back() : std::string();
    for (int run = 0; run < 2; ++run) {
        auto manager = std::make_unique<twot::TrackingManager>("1.0", 7, 1, definitions, offline(folder));
        for (int32_t event = 0; event < 6; ++event)
            manager->AddEvent(event, event % 2, {event, "text", -event});
        manager->Update(0);
        manager->Update(twot::TrackingManager::kSendIntervalMs);
        manager->SaveToDisk();
    }
    return 0;
}
