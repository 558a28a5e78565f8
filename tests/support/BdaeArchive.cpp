/*
 * Packs images into an in-memory zip under the entry names the bdae library chooses; the archive
 * of two stores the quantized image uncompressed and deflates the other.
 */
#include "support/BdaeArchive.h"

#include "bdae/ImageWriter.h"
#include "support/ZipWriter.h"

namespace testsupport {

std::string bdaeArchive(const std::string& image, bool quantizedEntry) {
    ZipWriter zip;
    zip.addDeflated(bdae::archiveEntryName(quantizedEntry), image);
    return zip.finish();
}

std::string bdaeArchive(const std::string& quantizedImage, const std::string& notQuantizedImage) {
    ZipWriter zip;
    zip.addStored(bdae::archiveEntryName(true), quantizedImage);
    zip.addDeflated(bdae::archiveEntryName(false), notQuantizedImage);
    return zip.finish();
}

} // namespace testsupport
