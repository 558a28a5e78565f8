/*
 * Reads the configuration text and the shader pack map, and answers lookups by source, stage,
 * data, options and configuration. The configuration becomes part of both the map keys and the
 * names of compiled stages, so it has to be loaded before either is built, or the same source gets
 * a different key. The map text is split in place and its records point into it, so the text must
 * live as long as they do. Compiled stages sit in a collection by name and are released after the
 * shaders that use them.
 */
#include "lumora/video/material/CodeShaderManager.h"

#include "lumora/core/Printer.h"
#include "lumora/device/DeviceStub.h"
#include "lumora/io/IFileSystem.h"
#include "lumora/video/IVideoDriver.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <new>

namespace lumora {
namespace video {
namespace {

// Each missing file is reported once per run, whichever manager looks for it.
std::atomic<bool> configReported{false};
std::atomic<bool> mapReported{false};

// The map path is cut to what the original buffer held.
constexpr size_t kMapPathSize = 63;
constexpr char kMapSeparator = ';';
// From the name's separator: flag, separator, flag, separator, then the key.
constexpr size_t kKeyAfterSeparator = 5;

// Options and configuration are written into map keys with "^" for each line feed.
std::string escapeLineFeeds(const char* text) {
    // Null counts as empty text. The map holds one record per line, so a key with a real line feed
    // could never match.
    std::string escaped(text ? text : "");
    std::replace(escaped.begin(), escaped.end(), '\n', '^');
    return escaped;
}

} // namespace

// Orders by the text of the key, not its address, so a probe built from a temporary string finds
// the stored record. Key must not be null.
bool ICodeShaderManager::SShaderInfo::operator<(const SShaderInfo& other) const {
    return std::strcmp(Key, other.Key) < 0;
}

// A negative file size counts as 0. On a short read the text is kept and terminated after the
// bytes that arrived, though the answer is false. The callers in this file test the text instead
// of the answer, so they go on with what was read; the text is null only when the allocation
// fails.
bool readWholeFile(io::IReadFile& file, std::unique_ptr<char[]>& text, int32_t& size) {
    size = std::max(file.getSize(), 0);
    text.reset(new (std::nothrow) char[size_t(size) + 1]);
    if (!text) return false;
    const int32_t read = size > 0 ? file.read(text.get(), size) : 0;
    text[size_t(std::max(read, 0))] = '\0';
    return read == size;
}

ICodeShaderManager::~ICodeShaderManager() = default;

// The driver, its device and the file system may each be absent, and any gap gives null, the same
// as a missing file.
boost::intrusive_ptr<io::IReadFile> ICodeShaderManager::openFile(const char* name) {
    IVideoDriver* driver = getDriver();
    CDeviceStub* device = driver ? driver->getDevice() : nullptr;
    io::IFileSystem* files = device ? device->getFileSystem() : nullptr;
    return files ? files->createAndOpenFile(name) : nullptr;
}

int32_t ICodeShaderManager::loadConfig(const char* fileName) {
    // -1 means not loaded yet. An empty file sets the size to 0, which counts as loaded and is not
    // read again.
    if (configSize_ != -1) return configSize_;
    const boost::intrusive_ptr<io::IReadFile> file = openFile(fileName);
    if (!file) {
        // exchange returns the earlier value, so just one caller logs the warning, even when
        // several threads get here together.
        if (!configReported.exchange(true))
            os::Printer::logf(ELL_WARNING, "%s not found; if you do not need one, create an empty one",
                              fileName);
        return configSize_;
    }
    std::unique_ptr<char[]> text;
    int32_t size = 0;
    readWholeFile(*file, text, size);
    if (!text) return configSize_;
    std::replace(text.get(), text.get() + size, '^', '\n');
    config_ = std::move(text);
    // Measured up to the first zero byte, so it can be smaller than the file.
    configSize_ = static_cast<int32_t>(std::strlen(config_.get()));
    return configSize_;
}

void ICodeShaderManager::loadShaderPackMap(const char* directory) {
    if (mapLoaded_) return;
    char path[kMapPathSize];
    // 63 bytes leave 62 characters besides the terminator. "/file.map" takes 9 of them, so a
    // directory of up to 53 characters fits whole and a longer path is cut.
    std::snprintf(path, sizeof(path), "%s/file.map", directory);
    const boost::intrusive_ptr<io::IReadFile> file = openFile(path);
    if (!file) {
        if (!mapReported.exchange(true))
            os::Printer::logf(
                ELL_WARNING,
                "%s not found; if you do not use a shader pak, provide an %s (which can be empty "
                "in some cases)",
                path, path);
        return;
    }
    int32_t size = 0;
    readWholeFile(*file, map_, size);
    // mapLoaded_ is still false here, so the next call tries again.
    if (!map_) return;
    mapLoaded_ = true;
    parseMap();
}

// Splits the text into records without copying. In "ui.frag;1;0;ui.frag;;" the first separator is
// at 7, the flags are at 8 and 10, and the key "ui.frag;;" starts at 7 + 5 = 12. This gives
// Preprocessed true and HasDiscard false.
void ICodeShaderManager::parseMap() {
    char* line = map_.get();
    while (*line) {
        char* lineFeed = std::strchr(line, '\n');
        char* lineEnd = lineFeed ? lineFeed : line + std::strlen(line);
        char* next = lineFeed ? lineFeed + 1 : lineEnd;
        // A carriage return is dropped on either side of the line feed, so both orders of the pair
        // end a line.
        if (lineFeed && *next == '\r') ++next;
        char* keyEnd = lineEnd > line && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd;
        // Without a separator this equals keyEnd. The distance is then 0, and the length test
        // below fails before any flag is looked at.
        char* separator = std::find(line, keyEnd, kMapSeparator);
        // A line without its separators and flags is skipped; nothing past it is read.
        const bool whole = keyEnd - separator >= ptrdiff_t(kKeyAfterSeparator) &&
                           separator[2] == kMapSeparator && separator[4] == kMapSeparator;
        // The terminators overwrite the first separator and the line's end. next was worked out
        // beforehand, so the scan still finds the following line.
        if (whole) {
            *separator = '\0';
            *keyEnd = '\0';
            SShaderInfo info;
            info.Name = line;
            // Any character other than '0' sets the flag.
            info.Preprocessed = separator[1] != '0';
            info.HasDiscard = separator[3] != '0';
            info.Key = separator + kKeyAfterSeparator;
            infos_.insert(info); // a key already present keeps its first line
        }
        line = next;
    }
}

const ICodeShaderManager::SShaderInfo* ICodeShaderManager::findShaderInfo(const char* fileName,
                                                                          uint8_t shaderType,
                                                                          const char* data,
                                                                          const char* options) const {
    // Must be built exactly as the map writes its keys. File "ui", type 7, no data, options
    // "#define A\n" and no configuration give "ui.frag;;#define A^".
    const std::string key = std::string(fileName ? fileName : "") + "." + getStageName(shaderType) + ";" +
                            (data ? data : "") + ";" + escapeLineFeeds(options) +
                            escapeLineFeeds(config_.get());
    // The probe borrows the local key for the search only. The record returned belongs to the set
    // and points into the map text.
    SShaderInfo probe;
    probe.Key = key.c_str();
    const auto found = infos_.find(probe);
    return found == infos_.end() ? nullptr : &*found;
}

std::string ICodeShaderManager::makeShaderCodeName(const char* fileName, uint8_t shaderType, const char* data,
                                                   const char* options) const {
    // Unlike the map key, this name keeps line feeds as they are and puts no separators between
    // data, options and configuration.
    return std::string(fileName ? fileName : "") + "." + getStageName(shaderType) + (data ? data : "") +
           (options ? options : "") + (config_ ? config_.get() : "");
}

boost::intrusive_ptr<IShaderCode> ICodeShaderManager::getShaderCode(const char* name) const {
    const uint16_t id = codes_.find(name);
    return id == kNoCode ? nullptr : codes_.get(id);
}

uint16_t ICodeShaderManager::addShaderCode(const boost::intrusive_ptr<IShaderCode>& code) {
    // A null stage is not stored and answers kNoCode, the same value getShaderCode treats as not
    // found.
    return code ? codes_.insert(code->getName().c_str(), code) : kNoCode;
}

std::vector<boost::intrusive_ptr<IShaderCode>> ICodeShaderManager::getShaderCodes() const {
    std::vector<boost::intrusive_ptr<IShaderCode>> codes;
    for (const uint16_t id : codes_.getIdsInNameOrder())
        if (boost::intrusive_ptr<IShaderCode> code = codes_.get(id)) codes.push_back(code);
    return codes;
}

uint32_t ICodeShaderManager::removeUnusedShaders() {
    // The shaders go first because they may hold the last outside references to their stages. In
    // the other order those stages would stay until the next call. The answer counts shaders
    // alone.
    const uint32_t removed = IShaderManager::removeUnusedShaders();
    codes_.removeAll(false);
    return removed;
}

} // namespace video
} // namespace lumora
