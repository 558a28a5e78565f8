// Writes the game's sample data from the readable sources beside this tool.
//   make_sample_data constants TABLE.tsv OUT.xml   the enciphered constants file
//   make_sample_data texts SOURCE.txt OUT.lang      a language's text file
//   make_sample_data databin PACKS.tsv ITEMS.tsv OUT.bin [CAMPAIGN.tsv [GOALS.tsv [SHOP.tsv [TABLES.tsv]]]]
//   the enciphered game database:
//                                                   packs, items, the campaign's missions and cutscenes,
//                                                   goals, shop, monster values, powerups, elements,
//                                                   levels, level unlocks and data strings
//   make_sample_data shaders FOLDER OUT.pak NAME...  the shader pack of the folder's named files
//   make_sample_data post-textures FOLDER           the post effects' pictures and the clouds'
//   make_sample_data world SOURCE.txt OUT.bin       the world grid file of an island layout
//   make_sample_data island SOURCE.txt OUT.sav      a built-in neighbour's prepared island save
//   make_sample_data sounds TABLE.tsv OUT.zip WORK [MUSIC.txt...]  the sound bank of the table's sounds
//                                                   and of the described native music
//   make_sample_data textures FOLDER NAME...         the sample models' named textures (FILE=NAME: the
//                                                    texture NAME written as FILE)
//   make_sample_data encipher FOLDER OUT            the folder's data files, enciphered, below OUT
//   make_sample_data pack FOLDER OUT.pack           a content pack of the folder's data files
//   make_sample_data script SOURCE.lua OUT          a Lua script enciphered with the script key
//   make_sample_data menus FOLDER OUT               the folder's readable movies and the menus' pictures

#include "core/cipher/CipherKeys.h"
#include "sampledata/ConstantsXml.h"
#include "sampledata/DataBin.h"
#include "sampledata/DataFile.h"
#include "sampledata/IslandSave.h"
#include "sampledata/LangFile.h"
#include "sampledata/Menus.h"
#include "sampledata/ModelTextures.h"
#include "sampledata/PortalImages.h"
#include "sampledata/PostTextures.h"
#include "sampledata/ShaderPack.h"
#include "sampledata/SoundBank.h"
#include "sampledata/TemplateFiles.h"
#include "sampledata/WorldBin.h"
#include "sampledata/ZlnSource.h"
#include "twf/log/Log.h"

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

// 0 when the file was written, else 1 with the error on the standard error.
int exitStatus(bool written, const std::string& error) {
    if (written) return 0;
    twf::logf(twf::kStandardError, twf::LogSeverity::Error, "make_sample_data: %s\n", error.c_str());
    return 1;
}

int writeConstants(const char* tablePath, const char* outPath) {
    std::vector<sampledata::ConstantRow> rows;
    std::string error;
    return exitStatus(sampledata::ReadConstantRows(tablePath, rows, error) &&
                          sampledata::CheckConstantRows(rows, error) &&
                          sampledata::WriteEncipheredFile(outPath, sampledata::FormatConstantsXml(rows),
                                                          ConstantsKey(), error),
                      error);
}

int writeTexts(const char* sourcePath, const char* outPath) {
    std::vector<sampledata::LangTable> tables;
    std::string bytes, error;
    return exitStatus(sampledata::ReadLangSource(sourcePath, tables, error) &&
                          sampledata::FormatLangFile(tables, bytes, error) &&
                          sampledata::WriteBinaryFile(outPath, bytes, error),
                      error);
}

// The optional sources are the arguments from the fifth on.
int writeDataBin(int argc, char** argv) {
    const char* outPath = argv[4];
    sampledata::DataBinSourcePaths paths;
    paths.packs = argv[2];
    paths.items = argv[3];
    std::string* optional[] = {&paths.campaign, &paths.goals, &paths.shop, &paths.tables};
    constexpr int kFirstOptional = 5;
    for (int i = kFirstOptional; i < argc && i - kFirstOptional < int(std::size(optional)); ++i)
        *optional[i - kFirstOptional] = argv[i];
    sampledata::DataBinSources sources;
    std::string error;
    return exitStatus(sampledata::ReadDataBinSources(paths, sources, error) &&
                          sampledata::WriteDataBinFile(outPath, sources.packs, error, sources.items,
                                                       sources.campaign, sources.goals, sources.shop,
                                                       sources.tables),
                      error);
}

int writeShaderPack(int argc, char** argv) {
    const std::vector<std::string> names(argv + 4, argv + argc);
    std::string error;
    return exitStatus(sampledata::WriteShaderPack(argv[2], names, argv[3], error), error);
}

int writePostTextures(const char* folder) {
    std::string error;
    return exitStatus(sampledata::WritePostEffectTextures(folder, error), error);
}

int writeWorld(const char* sourcePath, const char* outPath) {
    sampledata::WorldLayout layout;
    std::string error;
    return exitStatus(sampledata::ReadWorldSource(sourcePath, layout, error) &&
                          sampledata::WriteBinaryFile(outPath, sampledata::FormatWorldBin(layout), error),
                      error);
}

int writeIsland(const char* sourcePath, const char* outPath) {
    std::string error;
    return exitStatus(sampledata::WriteIslandSave(sourcePath, outPath, error), error);
}

int writeSounds(int argc, char** argv) {
    std::vector<sampledata::SoundRow> rows;
    std::string error;
    std::vector<std::pair<std::string, std::string>> music;
    bool good = sampledata::ReadSoundRows(argv[2], rows, error);
    for (int n = 5; good && n < argc; ++n) {
        std::pair<std::string, std::string> entry;
        good = sampledata::WriteZlnFromSource(argv[n], entry.first, entry.second, error);
        music.push_back(entry);
    }
    return exitStatus(good && sampledata::WriteSoundBank(rows, music, argv[4], argv[3], error), error);
}

int writeTextures(int argc, char** argv) {
    std::string error;
    return exitStatus(
        sampledata::WriteModelTextures(argv[2], std::vector<std::string>(argv + 3, argv + argc), error),
        error);
}

int writeEncipheredTree(const char* folder, const char* outFolder) {
    std::string error;
    return exitStatus(sampledata::WriteEncipheredTree(folder, outFolder, error), error);
}

int writeScript(const char* sourcePath, const char* outPath) {
    std::string text, error;
    return exitStatus(sampledata::ReadTextFile(sourcePath, text, error) &&
                          sampledata::WriteEncipheredFile(outPath, text, ScriptKey(), error),
                      error);
}

int writePack(const char* folder, const char* outPath) {
    std::string error;
    return exitStatus(sampledata::WritePackOfTree(folder, outPath, error), error);
}

int writePortalImages(const char* tablePath, const char* folder) {
    std::string error;
    return exitStatus(sampledata::WritePortalImages(tablePath, folder, error), error);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "constants") == 0) return writeConstants(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "texts") == 0) return writeTexts(argv[2], argv[3]);
    if (argc >= 5 && argc <= 9 && std::strcmp(argv[1], "databin") == 0) return writeDataBin(argc, argv);
    if (argc >= 4 && std::strcmp(argv[1], "shaders") == 0) return writeShaderPack(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "world") == 0) return writeWorld(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "island") == 0) return writeIsland(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "post-textures") == 0) return writePostTextures(argv[2]);
    if (argc >= 5 && std::strcmp(argv[1], "sounds") == 0) return writeSounds(argc, argv);
    if (argc >= 4 && std::strcmp(argv[1], "textures") == 0) return writeTextures(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "encipher") == 0) return writeEncipheredTree(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "pack") == 0) return writePack(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "script") == 0) return writeScript(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "portal-images") == 0) return writePortalImages(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "menus") == 0) {
        std::string error;
        return exitStatus(sampledata::WriteMenus(argv[2], argv[3], error), error);
    }
    twf::logf(
        twf::kStandardError, twf::LogSeverity::Error,
        "usage: %s constants TABLE.tsv OUT.xml | texts SOURCE.txt OUT.lang | databin PACKS.tsv "
        "ITEMS.tsv OUT.bin [CAMPAIGN.tsv [GOALS.tsv [SHOP.tsv [TABLES.tsv]]]] | shaders FOLDER OUT.pak "
        "NAME... | world "
        "SOURCE.txt "
        "OUT.bin | "
        "post-textures FOLDER | sounds TABLE.tsv OUT.zip WORK [MUSIC.txt...] | textures FOLDER NAME... | "
        "encipher FOLDER OUT | pack FOLDER OUT.pack | script SOURCE.lua OUT | portal-images TABLE.tsv "
        "FOLDER | menus SOURCES OUT\n",
        argv[0]);
    return 2;
}
