#pragma once

#include <functional>
#include <memory>
#include <string>

// Keeps one file of the sandbox in the document cloud (a local folder stands for the container).
// A document lives for one operation; the stand-in completes its operations at once.
class TWDocument {
public:
    explicit TWDocument(std::string fileURL) : fileURL_(std::move(fileURL)) {}

    const std::string& fileURL() const { return fileURL_; }
    const std::string& filePath() const { return filePath_; }
    void setFilePath(const std::string& path) { filePath_ = path; }
    const std::shared_ptr<std::string>& savedContents() const { return savedContents_; }
    void setSavedContents(std::shared_ptr<std::string> bytes) { savedContents_ = std::move(bytes); }
    const std::shared_ptr<std::string>& loadedContents() const { return loadedContents_; }
    void setLoadedContents(std::shared_ptr<std::string> bytes) { loadedContents_ = std::move(bytes); }

    const std::string& DataFilePath() const { return filePath_; }
    void thisIsTheFilePath(const std::string& path);
    bool loadFromContents(const std::string& bytes);
    // The bytes to save: the local file's, read once; null when missing or empty.
    std::shared_ptr<std::string> contentsForType();

    // The platform's side: save as a new cloud file, open the cloud file.
    void saveForCreating(const std::function<void(bool)>& done);
    void open(const std::function<void(bool)>& done);

private:
    std::string fileURL_;
    std::string filePath_;
    std::shared_ptr<std::string> savedContents_;
    std::shared_ptr<std::string> loadedContents_;
};

class iCloudStorage {
public:
    static void saveFileToiCloudStorage(TWDocument& document, const std::string& documentURL);
    static void readFileFromiCloudStorage(TWDocument& document, const std::string& documentURL);
    static void replaceDocumentInSandboxWith(TWDocument& document, const std::string& newData);
};

// Keyed by the local file's path and the cloud file's name.
class iCloudStorageManager {
public:
    static void writeFileToiCloud(const std::string& localPath, const std::string& name);
    static void readFileFromiCloud(const std::string& localPath, const std::string& name);
    // -1 the cloud copy is older (or has no date, or there is no container), 0 the same age, 1 newer or
    // absent.
    static int checkFileVersion(const std::string& localPath, const std::string& name);
    static void flagConflictedFilesAsResolved(const std::string& localPath, const std::string& name);
};
