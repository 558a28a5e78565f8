#include "support/PlumeRecordingHost.h"

#include "lumora/video/ITexture.h"
#include "twf/fs/Stream.h"

#include <algorithm>
#include <cstring>

namespace testsupport {

namespace {

// A read-only stream over a copy of some bytes.
class MemoryStream : public twf::IOStream {
public:
    explicit MemoryStream(std::string bytes) : bytes_(std::move(bytes)) {
        opened_ = true;
        record_.size = int32_t(bytes_.size());
    }
    void close() override { opened_ = false; }
    int32_t read(void* buffer, int32_t length) override {
        const int32_t count = std::max(0, std::min(length, record_.size - record_.position));
        std::memcpy(buffer, bytes_.data() + record_.position, size_t(count));
        record_.position += count;
        return count;
    }
    bool canWrite() const override { return false; }
    bool canRead() const override { return true; }
    int32_t getSize() const override { return record_.size; }
    bool seek(int32_t offset, int32_t origin) override {
        const int32_t base = origin == 0 ? 0 : origin == 1 ? record_.position : record_.size;
        const int32_t target = base + offset;
        if (target < 0 || target > record_.size) return false;
        record_.position = target;
        return true;
    }
    int32_t tell() const override { return record_.position; }

private:
    std::string bytes_;
};

} // namespace

PlumeRecordingHost::PlumeRecordingHost() : previous_(plume::getHostInterface()) {
    plume::setHostInterface(this);
}

PlumeRecordingHost::~PlumeRecordingHost() {
    plume::setHostInterface(previous_);
}

twf::IOStream* PlumeRecordingHost::openFile(const char* path, const char* mode) {
    opened.push_back(path);
    const auto found = files_.find(path);
    return found == files_.end() ? nullptr : new MemoryStream(found->second);
}

lumora::video::ITexture* PlumeRecordingHost::findTexture(const char* name, Size* size) {
    textureRequests.push_back(name);
    const auto found = textures_.find(name);
    if (found == textures_.end()) return nullptr;
    found->second.first->grab();
    *size = found->second.second;
    return found->second.first;
}

int PlumeRecordingHost::count(int type, const std::string& text) const {
    return int(std::count(lines.begin(), lines.end(), Line{type, text}));
}

bool PlumeRecordingHost::getFontFile(const FontRequest& request, FontFile* file) {
    const auto found = fonts_.find(request.name.c_str());
    if (found == fonts_.end()) return false;
    file->path = found->second.first.c_str();
    file->flag = found->second.second;
    return true;
}

} // namespace testsupport
