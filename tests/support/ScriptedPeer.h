#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A raw TCP peer on 127.0.0.1: every accepted connection is served by the script on a thread of its
// own. Going away shuts the open connections down, so blocked scripts return, joins them and closes
// the connections; a script ends its side with EndWriting, never by closing.
class ScriptedPeer {
public:
    using Script = std::function<void(int connection)>;

    explicit ScriptedPeer(Script script);
    ~ScriptedPeer();
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    int Port() const { return port_; }
    int Connections() const { return connections_; }

    // Bytes until the text has come (included), the peer closed or the connection was shut down.
    static std::string ReadUntil(int connection, const std::string& end);
    static std::string ReadAll(int connection);
    static void Write(int connection, const std::string& bytes);
    // Waits until the other end, on this machine, has read every byte written so far: its socket holds
    // none unread. False after 20 seconds, or when the connection is gone.
    static bool AwaitRead(int connection);
    static void EndWriting(int connection);

private:
    void Accept();

    Script script_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<int> open_;
    std::vector<std::thread> workers_;
};

} // namespace testsupport
