/*
 * Prepares a folder of plain source files for the game, either as a tree of enciphered files or as
 * one resource pack. Both writers take their paths from ListSourceFiles and encipher with the same
 * data-file key, so they differ only in where the results go.
 */
#include "sampledata/TemplateFiles.h"

#include "core/cipher/CipherKeys.h"
#include "core/cipher/EncipheredText.h"
#include "packwriter/PackFileWriter.h"
#include "sampledata/DataFile.h"
#include "sampledata/LangFile.h"

#include <algorithm>
#include <filesystem>

namespace sampledata {

namespace fs = std::filesystem;

bool ListSourceFiles(const std::string& folder, std::vector<std::string>& paths, std::string& error) {
    std::error_code code;
    for (fs::recursive_directory_iterator it(folder, code), end; !code && it != end; it.increment(code))
        if (it->is_regular_file()) paths.push_back(it->path().lexically_relative(folder).generic_string());
    // The loop also ends on an error, so the code tells a failure from a finished walk.
    if (code) {
        error = folder + ": " + code.message();
        return false;
    }
    // Directory order is unspecified; sorting gives the pack the same entry order on each system.
    std::sort(paths.begin(), paths.end());
    return true;
}

bool WriteEncipheredTree(const std::string& sourceFolder, const std::string& outFolder, std::string& error) {
    std::vector<std::string> paths;
    if (!ListSourceFiles(sourceFolder, paths, error)) return false;
    for (const std::string& path : paths) {
        std::string text;
        // The first failure ends the run, and files written before it stay in the out folder.
        if (!ReadTextFile((fs::path(sourceFolder) / path).string(), text, error) ||
            !WriteEncipheredFile((fs::path(outFolder) / path).string(), text, DataFileKey(), error))
            return false;
    }
    return true;
}

bool WritePackOfTree(const std::string& sourceFolder, const std::string& outPath, std::string& error) {
    std::vector<std::string> paths;
    if (!ListSourceFiles(sourceFolder, paths, error)) return false;
    packwriter::PackFileWriter pack;
    for (const std::string& path : paths) {
        std::string text;
        if (!ReadTextFile((fs::path(sourceFolder) / path).string(), text, error)) return false;
        const std::vector<uint8_t> enciphered = EncipherText(text, DataFileKey());
        pack.add(path, std::string(enciphered.begin(), enciphered.end()));
    }
    return WriteBinaryFile(outPath, pack.finish(), error);
}

} // namespace sampledata
