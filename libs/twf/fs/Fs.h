#pragma once

#include <string>

namespace twf {

// The application's directories: the bundle (read-only data), Documents and temp.
class Fs {
public:
    Fs();
    virtual ~Fs();
    Fs(const Fs&) = delete;
    Fs& operator=(const Fs&) = delete;

    // Each copies its text; a null text leaves the path unchanged.
    void setBundlePath(const char* path);
    void setDocumentsPath(const char* path);
    void setTempPath(const char* path);

    const std::string& getBundlePath() const { return bundlePath_; }
    const std::string& getDocumentsPath() const { return documentsPath_; }
    const std::string& getTempPath() const { return tempPath_; }

private:
    std::string bundlePath_;
    std::string documentsPath_;
    std::string tempPath_;
};

} // namespace twf
