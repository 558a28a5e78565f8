#pragma once

// Installs the packs that finished downloading, one step per call. Packs come only from the content
// server, which is a setting that points nowhere by default: nothing downloaded, nothing to install.
class PackInstaller {
public:
    // True when nothing is left to install.
    bool Update() { return true; }
    // True when this run installed at least one pack.
    bool HasInstalledPacks() const { return false; }
};
