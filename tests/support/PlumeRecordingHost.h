#pragma once

#include "plume/base/HostInterface.h"

#include <map>
#include <string>
#include <vector>

namespace testsupport {

// A player host that serves files from memory and keeps every log line with its type. Installed
// while it lives; the previous host comes back afterwards.
class PlumeRecordingHost : public plume::HostInterface {
public:
    struct Line {
        int type;
        std::string text;
        bool operator==(const Line& other) const { return type == other.type && text == other.text; }
    };

    PlumeRecordingHost();
    ~PlumeRecordingHost() override;
    PlumeRecordingHost(const PlumeRecordingHost&) = delete;
    PlumeRecordingHost& operator=(const PlumeRecordingHost&) = delete;

    void addFile(const std::string& path, const std::string& bytes) { files_[path] = bytes; }

    twf::IOStream* openFile(const char* path, const char* mode) override;
    void log(int type, const char* text) override { lines.push_back({type, text}); }

    std::vector<Line> lines;
    std::vector<std::string> opened;

private:
    std::map<std::string, std::string> files_;
    plume::HostInterface* previous_;
};

} // namespace testsupport
