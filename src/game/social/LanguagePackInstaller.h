#pragma once

#include <string>

// Installs the language pack of the selected language once it is downloaded.
class LanguagePackInstaller {
public:
    void Start(const std::string& pack) { pending_ = pack; }
    void Update() {}
    void OnPackDownloaded(const std::string& name);
    // The language pack's download failed: nothing waits for it any more.
    void OnPackDownloadFailed(const std::string& name);
    void OnPackInstalled(const std::string& name);
    const std::string& GetPendingPack() const { return pending_; }

private:
    std::string pending_;
};
