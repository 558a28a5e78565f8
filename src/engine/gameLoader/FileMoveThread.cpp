/*
 * Moves one file on a worker thread and publishes the outcome in an atomic flag. The destructor
 * joins, so both paths outlive the run.
 */
#include "engine/gameLoader/FileMoveThread.h"

#include <filesystem>

namespace {

constexpr uint32_t kStackSize = 64 * 1024;

} // namespace

FileMoveThread::FileMoveThread(std::string source, std::string destination)
    : twf::Thread(kStackSize), source_(std::move(source)), destination_(std::move(destination)) {}

FileMoveThread::~FileMoveThread() {
    join();
}

void FileMoveThread::run() {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path target(destination_);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), error);
    fs::rename(source_, target, error);
    if (error) {
        error.clear();
        fs::copy_file(source_, target, fs::copy_options::overwrite_existing, error);
        if (!error) fs::remove(source_, error);
    }
    // A copy whose source could not be removed also counts as not moved.
    moved_ = !error;
}
