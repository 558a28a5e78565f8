#pragma once

namespace twf {
class IOStream;
}

namespace plume {

// The host's callbacks to the player.
class HostInterface {
public:
    enum LogType { LOG_MESSAGE = 0, LOG_ERROR = 1 };

    virtual ~HostInterface() = default;
    // A new stream owned by the caller, opened for reading, or null.
    virtual twf::IOStream* openFile(const char* path, const char* mode) = 0;
    // One log line of the player.
    virtual void log(int type, const char* text) = 0;
};

// The host the player reports to and reads files through; null before one is installed.
void setHostInterface(HostInterface* host);
HostInterface* getHostInterface();

} // namespace plume
