/*
 * Keeps one pending pack name, cleared when that same pack is installed or its download fails.
 */
#include "game/social/LanguagePackInstaller.h"

void LanguagePackInstaller::OnPackDownloaded(const std::string&) {}

void LanguagePackInstaller::OnPackDownloadFailed(const std::string& name) {
    if (name == pending_) pending_.clear();
}

void LanguagePackInstaller::OnPackInstalled(const std::string& name) {
    if (name == pending_) pending_.clear();
}
