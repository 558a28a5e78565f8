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
    // Hands out `texture` (with a reference of its own) and `size` for the name; the test keeps it alive.
    void addTexture(const std::string& name, lumora::video::ITexture* texture, const Size& size) {
        textures_[name] = {texture, size};
    }

    twf::IOStream* openFile(const char* path, const char* mode) override;
    void log(int type, const char* text) override { lines.push_back({type, text}); }
    // Fonts by name, added by the test; others are unavailable. `inMemory` false lets the player open
    // the file itself instead of reading it through `openFile`.
    void addFont(const std::string& name, const std::string& path, bool inMemory = true) {
        fonts_[name] = {path, inMemory};
    }
    bool getFontFile(const FontRequest& request, FontFile* file) override;
    lumora::video::ITexture* findTexture(const char* name, Size* size) override;
    // The ActionScript 3 loader's images come from the same textures.
    lumora::video::ITexture* getTexture(const char* name, Size* size) override {
        return findTexture(name, size);
    }

    // How many lines of the type say exactly `text`.
    int count(int type, const std::string& text) const;

    std::vector<Line> lines;
    std::vector<std::string> opened;
    std::vector<std::string> textureRequests;

private:
    std::map<std::string, std::string> files_;
    std::map<std::string, std::pair<std::string, bool>> fonts_;
    std::map<std::string, std::pair<lumora::video::ITexture*, Size>> textures_;
    plume::HostInterface* previous_;
};

} // namespace testsupport
