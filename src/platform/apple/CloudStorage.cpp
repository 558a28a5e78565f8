/*
 * Copies a save file between the sandbox and the cloud container's folder. The manager turns a
 * file name into a checked cloud path, compares dates and builds a document for that path; the
 * document reads and writes the cloud file, and the storage class handles the outcome. Callbacks
 * run before the call that takes them returns, which is why they can capture locals by reference.
 * Both directions write through the same replace-by-rename helper.
 */
#include "platform/apple/CloudStorage.h"

#include "platform/app/Bundle.h"
#include "platform/cloud/CloudContainer.h"
#include "platform/device/Device.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const char kCloudFolder[] = "Tarnwick/Fablemoor";

bool readFile(const std::string& path, std::string& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream contents;
    // An empty file inserts nothing and still counts as read, giving empty bytes and true; callers
    // that care must check for emptiness.
    contents << file.rdbuf();
    bytes = contents.str();
    return true;
}

// Writes beside the target and renames over it, so a failed write leaves the old file whole. The
// temporary file gets a name of its own, so it never replaces a file already there.
bool replaceFile(const std::string& path, const std::string& bytes) {
    // The temporary file shares the target's folder because rename cannot move a file across file
    // systems. mkstemp overwrites the X's in place, so the string then holds the real name.
    std::string temporary = path + ".XXXXXX";
    const int descriptor = mkstemp(&temporary[0]);
    if (descriptor < 0) return false;
    FILE* file = fdopen(descriptor, "wb");
    if (!file) {
        // A successful fdopen takes over the descriptor and fclose closes it; only on this path
        // must it be closed by hand.
        close(descriptor);
        std::remove(temporary.c_str());
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so that it runs even after a short write. It also flushes the buffer, so
    // a full disk may show up only here, and the rename must wait for it.
    if (std::fclose(file) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

// The container's folder, or empty after logging `failure`.
std::string containerOrLog(const char* failure) {
    const std::string container = platform::cloudContainerFolder();
    if (container.empty()) platform::log("%s\n", failure);
    return container;
}

// True when `inner` lies below `outer`; both are resolved paths.
bool isBelow(const fs::path& inner, const fs::path& outer) {
    // Compares whole path parts, not characters: "/a/bc" is not below "/a/b", though the text
    // begins the same. Equal paths are not below each other either, since a part of `inner` must
    // be left over.
    auto at = inner.begin();
    for (const fs::path& part : outer) {
        if (part.empty()) continue; // the empty last part of a path ending in "/"
        if (at == inner.end() || *at != part) return false;
        ++at;
    }
    return at != inner.end();
}

// The cloud URL of a file name, or empty after logging when the name, or a link on its way, would
// lead out of the cloud folder: "..", absolute names and links that point elsewhere are refused.
std::string cloudURL(const std::string& container, const std::string& name) {
    const fs::path relative(name);
    const bool climbs =
        std::any_of(relative.begin(), relative.end(), [](const fs::path& part) { return part == ".."; });
    std::error_code error;
    // weakly_canonical resolves links in the part of the path that exists and accepts the rest, so
    // a cloud file not yet created passes too.
    const fs::path root = fs::weakly_canonical(container, error);
    // Each step is skipped once `error` is set, as a later successful call would clear it and hide
    // the earlier failure.
    const fs::path folder = error ? fs::path() : fs::weakly_canonical(root / kCloudFolder, error);
    const fs::path url = fs::path(container) / kCloudFolder / relative;
    const fs::path resolved = error ? fs::path() : fs::weakly_canonical(url, error);
    if (name.empty() || relative.is_absolute() || climbs || error || !isBelow(folder, root) ||
        !isBelow(resolved, folder)) {
        platform::log("Refused the cloud file name:%s\n", name.c_str());
        return std::string();
    }
    // The resolved path serves only for the check; callers get the path as composed from the
    // container.
    return url.string();
}

bool fileExists(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

const char kNoContainerRead[] = "Failed to get iCloud container URL when read file.";

} // namespace

void TWDocument::thisIsTheFilePath(const std::string& path) {
    platform::log("Setting file path:%s\n", path.c_str());
    filePath_ = path;
}

bool TWDocument::loadFromContents(const std::string& bytes) {
    loadedContents_ = std::make_shared<std::string>(bytes);
    return true;
}

// The first successful read is kept, so later calls return the same bytes even if the local file
// changes. A failed read is not kept and is tried again. An empty file gives null, so it never
// replaces a cloud copy.
std::shared_ptr<std::string> TWDocument::contentsForType() {
    if (!savedContents_) {
        platform::log("Saving file data...\n%s\n", filePath_.c_str());
        std::string bytes;
        if (readFile(filePath_, bytes)) savedContents_ = std::make_shared<std::string>(std::move(bytes));
    }
    return savedContents_ && !savedContents_->empty() ? savedContents_ : nullptr;
}

void TWDocument::saveForCreating(const std::function<void(bool)>& done) {
    std::shared_ptr<std::string> bytes = contentsForType();
    // Reports false without touching the cloud file when there are no bytes to save.
    done(bytes && replaceFile(fileURL_, *bytes));
}

void TWDocument::open(const std::function<void(bool)>& done) {
    std::string bytes;
    done(readFile(fileURL_, bytes) && loadFromContents(bytes));
}

void iCloudStorage::saveFileToiCloudStorage(TWDocument& document, const std::string& documentURL) {
    document.saveForCreating([&](bool saved) {
        if (!saved) {
            platform::log("Failed to save to URL:%s\n", documentURL.c_str());
            return;
        }
        // savedContents() cannot be null here: a successful save means contentsForType() returned
        // bytes and kept them.
        platform::log("Succesfully saved to URL:%s\n\nWrote to iCloud, data length:%d\n", documentURL.c_str(),
                      static_cast<int>(document.savedContents()->size()));
        // The document already holds the bytes at the cloud URL and the local file stays where it is,
        // so no further hand-over is made.
    });
}

// Copies without comparing dates; a missing cloud file is left without a log line or a change.
void iCloudStorage::readFileFromiCloudStorage(TWDocument& document, const std::string& documentURL) {
    if (!fileExists(documentURL)) return;
    document.open([&](bool opened) {
        if (!opened) {
            platform::log("Failed to open:%s\n", documentURL.c_str());
            return;
        }
        platform::log("Replacing local save with iCloud save...\n");
        replaceDocumentInSandboxWith(document, *document.loadedContents());
    });
}

void iCloudStorage::replaceDocumentInSandboxWith(TWDocument& document, const std::string& newData) {
    // Renaming the new file over the old one replaces it in one step: no moment without a file.
    if (!replaceFile(document.DataFilePath(), newData)) platform::log("Failed to create file.\n");
}

void iCloudStorageManager::writeFileToiCloud(const std::string& localPath, const std::string& name) {
    const std::string container = containerOrLog("Failed to get iCloud container URL when write file.");
    if (container.empty()) return;
    std::error_code error;
    // The folder must exist before the save, because the temporary file is created in it. A folder
    // already there is not an error.
    fs::create_directories(fs::path(container) / kCloudFolder, error);
    if (error) {
        platform::log("Failed to create directory.\n");
        return;
    }
    const std::string url = cloudURL(container, name);
    if (url.empty()) return;
    platform::log("Saving to URL:%s\n", url.c_str());
    TWDocument document(url);
    document.thisIsTheFilePath(localPath);
    iCloudStorage::saveFileToiCloudStorage(document, url);
}

// The result is the cloud copy's age relative to the local one. Failures share -1 with "older", so
// a caller acting only on 1 leaves the local file alone when anything goes wrong.
int iCloudStorageManager::checkFileVersion(const std::string& localPath, const std::string& name) {
    const std::string container = containerOrLog(kNoContainerRead);
    if (container.empty()) return -1;
    const std::string url = cloudURL(container, name);
    if (url.empty()) return -1;
    if (!fileExists(url)) return 1;
    std::time_t cloudDate = 0;
    if (!platform::currentVersionDate(url, cloudDate)) return -1;
    struct stat local {};
    std::time_t localDate = 0;
    if (stat(localPath.c_str(), &local) == 0) {
        localDate = local.st_mtime;
    } else {
        // With no local file yet, the file of that name shipped in the bundle gives the date. If
        // that is missing too, the date stays 0 and any later cloud date counts as newer.
        const std::string resource = platform::mainBundlePath() + "/" + name;
        if (stat(resource.c_str(), &local) == 0) localDate = local.st_mtime;
    }
    // Cloud 100 against local 200 gives -1, 200 against 200 gives 0, and 300 against 200 gives 1.
    // Times are whole seconds, so changes within the same second count as equal.
    return cloudDate < localDate ? -1 : (cloudDate == localDate ? 0 : 1);
}

void iCloudStorageManager::readFileFromiCloud(const std::string& localPath, const std::string& name) {
    if (checkFileVersion(localPath, name) == 1) {
        const std::string container = containerOrLog(kNoContainerRead);
        if (container.empty()) return;
        const std::string url = cloudURL(container, name);
        if (url.empty()) return;
        TWDocument document(url);
        document.thisIsTheFilePath(localPath);
        // A result of 1 also stands for an absent cloud file, so existence has to be tested again
        // before opening.
        if (fileExists(url)) {
            document.open([&](bool opened) {
                if (!opened) {
                    platform::log("Failed to retrieve document from iCloud.\n");
                    return;
                }
                platform::log("Replacing document in sandbox with iCloud version\n");
                iCloudStorage::replaceDocumentInSandboxWith(document, *document.loadedContents());
            });
        } else {
            platform::log("iCloud file does not exists.\n");
        }
    }
    // Also runs when the dates called for no copy, and comes after the copy so that the current
    // version is read first.
    flagConflictedFilesAsResolved(localPath, name);
}

void iCloudStorageManager::flagConflictedFilesAsResolved(const std::string&, const std::string& name) {
    const std::string container = containerOrLog(kNoContainerRead);
    if (container.empty()) return;
    const std::string url = cloudURL(container, name);
    // An empty URL means the name was refused, and no versions are removed for it.
    if (!url.empty() && fileExists(url)) platform::removeOtherVersions(url);
}
