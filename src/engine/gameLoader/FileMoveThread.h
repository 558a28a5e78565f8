#pragma once

#include "twf/thread/Thread.h"

#include <atomic>
#include <string>

// Moves a file to its destination on a thread of its own (the state reads 3 once the run has ended):
// renamed within one file system, else copied and the source removed. The destination's folder is
// made when missing.
class FileMoveThread : public twf::Thread {
public:
    FileMoveThread(std::string source, std::string destination);
    ~FileMoveThread() override;

    void run() override;
    const std::string& GetDestination() const { return destination_; }
    // Whether the run moved the file; false before it ended.
    bool HasMoved() const { return moved_; }

private:
    std::string source_;
    std::string destination_;
    std::atomic<bool> moved_{false};
};
