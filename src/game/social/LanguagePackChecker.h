#pragma once

class LanguagePackInstaller;
class NetworkStatus;
class PackManager;
class PackPrompts;

// Before the language pack is fetched, checks that the assets service answers: online it starts the
// installer, offline it shows the no-connection prompt and stays busy until the prompt is answered.
class LanguagePackChecker {
public:
    LanguagePackChecker(NetworkStatus& network, PackManager& packs, LanguagePackInstaller& installer,
                        PackPrompts& prompts)
        : network_(network), packs_(packs), installer_(installer), prompts_(prompts) {}

    void Start();
    bool IsIdle() const;
    void Reset() { busy_ = false; }

private:
    NetworkStatus& network_;
    PackManager& packs_;
    LanguagePackInstaller& installer_;
    PackPrompts& prompts_;
    bool busy_ = false;
};
