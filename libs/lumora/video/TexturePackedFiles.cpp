// CTextureManager: loading a texture file, which may be a zip archive of the SPLIT form (a colour and an
// alpha texture linked on a channel) or of the MULTI form (several textures, one per file name).
#include "lumora/archive/ZipReader.h"
#include "lumora/core/Printer.h"
#include "lumora/video/TextureLoadingDetail.h"
#include "lumora/video/TextureManager.h"

#include <algorithm>
#include <numeric>

namespace lumora {
namespace video {
namespace {

// An archive's kind is told by the entries it holds. SPLIT is looked for first, so an archive with
// both markers is read as split; a zip with neither is loaded as one plain file.
constexpr char kSplitEntry[] = "SPLIT";
constexpr char kMultiEntry[] = "MULTI";
constexpr char kColorPrefix[] = "rgb";
constexpr char kAlphaPrefix[] = "alpha";
constexpr char kAlphaKeySuffix[] = "-alpha";
// The SPLIT entry must hold exactly these four bytes: the number of the alpha channel, lowest byte
// first.
constexpr int32_t kSplitEntrySize = 4;
constexpr uint32_t kMaxAlphaChannel = 3;
constexpr int kNoEntry = -1;

// Case matters. A text shorter than the prefix compares as unequal, so "rg" fails against "rgb"
// while "rgb_wall" passes.
bool startsWith(std::string_view text, const char* prefix) {
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// The reader keeps its entries by name: their positions give the archive's order.
std::vector<int> entriesInArchiveOrder(const io::CZipReader& zip) {
    // Sorts entry positions, not entries: with data offsets 900 and 40 for entries 0 and 1 the
    // result is {1, 0}, and each value can still be passed to the reader.
    std::vector<int> order(static_cast<size_t>(zip.getFileCount()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&zip](int a, int b) { return zip.getFileInfo(a).dataOffset < zip.getFileInfo(b).dataOffset; });
    return order;
}

} // namespace

// Finds an entry again by the data offset that findFileParts recorded for it. A new reader is
// built over the archive on each call; a null archive or an offset that no entry has gives null.
io::ReadFilePtr texture_loading::openArchiveEntry(const io::ReadFilePtr& archive, int32_t dataOffset) {
    if (!archive) return nullptr;
    const boost::intrusive_ptr<io::CZipReader> zip(new io::CZipReader(archive, true, true, 0));
    for (int index = 0; index < zip->getFileCount(); ++index)
        if (int64_t(zip->getFileInfo(index).dataOffset) == dataOffset) return zip->createReadFile(index);
    return nullptr;
}

// Where a texture file's data lies: the file itself, or entries of the archive it is.
struct CTextureManager::SFileParts {
    io::ReadFilePtr dataFile;
    // The file's read position for a plain file, the entry's data offset within the archive for a
    // packed one.
    int32_t offset = 0;
    bool split = false;
    uint32_t alphaChannel = 0;
    io::ReadFilePtr alphaFile;
    int32_t alphaOffset = 0;
    // The entry names serve only the log; for anything but a split archive they stay empty.
    std::string colorName;
    std::string alphaName;
};

// The caller fills in the file itself beforehand, so true with the parts untouched means that it
// is loaded whole. False ends the load.
bool CTextureManager::findFileParts(io::IReadFile* file, SFileParts& parts) {
    if (!(options_ & ETMO_PACKED_FILES) || !io::CZipReader::isZipFile(file)) return true;
    const char* fileName = file->getFileName();
    const boost::intrusive_ptr<io::CZipReader> zip(new io::CZipReader(io::ReadFilePtr(file), true, true, 0));
    const int split = zip->findFile(kSplitEntry);
    if (split != kNoEntry) {
        const io::ReadFilePtr entry = zip->createReadFile(split);
        uint8_t bytes[kSplitEntrySize] = {};
        if (!entry || entry->getSize() != kSplitEntrySize ||
            entry->read(bytes, kSplitEntrySize) != kSplitEntrySize) {
            os::Printer::logf(ELL_ERROR, "loading %s: corrupt SPLIT file", fileName);
            return false;
        }
        // Bytes 3, 0, 0, 0 give channel 3, while 0, 1, 0, 0 give 256 and are refused below.
        // Widening each byte first keeps the shift by 24 out of a signed int's sign bit.
        const uint32_t channel = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                                 uint32_t(bytes[3]) << 24;
        if (channel > kMaxAlphaChannel) {
            os::Printer::logf(ELL_ERROR, "loading %s: invalid alpha channel: %d", fileName, int32_t(channel));
            return false;
        }
        int color = kNoEntry;
        int alpha = kNoEntry;
        // For each prefix the first match in archive order wins; later entries with the same
        // prefix are ignored.
        for (int index : entriesInArchiveOrder(*zip)) {
            const std::string_view name = zip->getFileInfo(index).simpleName;
            if (color == kNoEntry && startsWith(name, kColorPrefix)) color = index;
            if (alpha == kNoEntry && startsWith(name, kAlphaPrefix)) alpha = index;
        }
        if (color == kNoEntry || alpha == kNoEntry) {
            const char* missing =
                color != kNoEntry ? "alpha" : (alpha != kNoEntry ? "rgb" : "rgb and no alpha");
            os::Printer::logf(ELL_ERROR, "loading %s: incomplete split texture (no %s)", fileName, missing);
            return false;
        }
        parts.split = true;
        parts.alphaChannel = channel;
        parts.dataFile = zip->createReadFile(color);
        parts.offset = static_cast<int32_t>(zip->getFileInfo(color).dataOffset);
        parts.colorName = zip->getFileInfo(color).simpleName;
        parts.alphaFile = zip->createReadFile(alpha);
        parts.alphaOffset = static_cast<int32_t>(zip->getFileInfo(alpha).dataOffset);
        parts.alphaName = zip->getFileInfo(alpha).simpleName;
        return parts.dataFile && parts.alphaFile;
    }
    if (zip->findFile(kMultiEntry) == kNoEntry) return true;
    // A MULTI archive is searched for an entry under the archive's own file name. If there is
    // none, or it does not open, the whole file stays the data.
    const int entry = zip->findFile(fileName);
    if (entry == kNoEntry) return true;
    if (io::ReadFilePtr entryFile = zip->createReadFile(entry)) {
        parts.dataFile = entryFile;
        parts.offset = static_cast<int32_t>(zip->getFileInfo(entry).dataOffset);
    }
    return true;
}

// The colour texture decides the result: without it the answer is null, whereas a failed alpha
// texture is logged and the colour texture is still returned, unlinked.
CTextureManager::TexturePtr CTextureManager::loadTexture(io::IReadFile* file, const char* key,
                                                         ITexture* colorTarget, ITexture* alphaTarget) {
    if (!file || !key || !driver_) return nullptr;
    SFileParts parts;
    parts.dataFile = file;
    // Taken before findFileParts, since testing and reading the archive may move the file's
    // position.
    parts.offset = file->getPos();
    if (!findFileParts(file, parts)) return nullptr;
    const char* fileName = file->getFileName();
    const char* separator = parts.split ? "/" : "";
    SLoadedFile loaded;
    TexturePtr color =
        loadTextureFile(parts.dataFile.get(), fileName, parts.offset, key, colorTarget, loaded);
    if (!color) {
        os::Printer::logf(ELL_ERROR, "Could not load texture: %s%s%s", fileName, separator,
                          parts.colorName.c_str());
        return nullptr;
    }
    os::Printer::logf(ELL_INFORMATION, "Loaded texture: %s%s%s", fileName, separator,
                      parts.colorName.c_str());
    // The source recorded is the name of the file passed in, not the entry's, for the colour and
    // the alpha texture alike.
    registerTexture(color, loaded.pixelFormat, loaded.layout, fileName, colorTarget);
    if (!parts.split) return color;

    // Key "wall" gives "wall-alpha". Given an alpha target, the load goes on even when that key is
    // taken.
    const std::string alphaKey = std::string(key) + kAlphaKeySuffix;
    // A texture already under the alpha key is kept, unlinked.
    if (textures_.find(alphaKey.c_str()) != ITexture::kNoID && !alphaTarget) return color;
    SLoadedFile alphaLoaded;
    const TexturePtr alpha = loadTextureFile(parts.alphaFile.get(), fileName, parts.alphaOffset,
                                             alphaKey.c_str(), alphaTarget, alphaLoaded);
    if (!alpha) {
        os::Printer::logf(ELL_ERROR, "Could not load texture: %s/%s", fileName, parts.alphaName.c_str());
        return color;
    }
    os::Printer::logf(ELL_INFORMATION, "Loaded texture: %s/%s", fileName, parts.alphaName.c_str());
    registerTexture(alpha, alphaLoaded.pixelFormat, alphaLoaded.layout, fileName, alphaTarget);
    color->setAlphaTexture(alpha, parts.alphaChannel);
    return color;
}

} // namespace video
} // namespace lumora
