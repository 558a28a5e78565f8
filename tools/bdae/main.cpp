// Writes a model file from its readable source:
//   make_bdae MODEL.dae|.gltf|.glb|.obj OUT.bdae [EVENTS]  a model an artist exported, with the
//                                             animation events of the file EVENTS; its textures lie
//                                             beside OUT
//   make_bdae SOURCE.txt OUT.bdae             a bare resource image
//   make_bdae --two-bone-strip OUT.bdae       the skinned strip the writer builds itself
//   make_bdae --sheet-effect OUT.bdae         the particle effect with a 2 x 2 texture sheet
//   make_bdae --post-effects OUT.bdae         the ten full-screen effects and their materials
//   make_bdae --default-effects OUT.bdae      the engine's eighteen default effects
//   make_bdae --plume-effects OUT.bdae        the Flash player's blend, video and post effects
#include "bdae/AnimationEvents.h"
#include "bdae/DatabaseSource.h"
#include "bdae/DefaultEffects.h"
#include "bdae/ModelImport.h"
#include "bdae/PlumeEffectDatabase.h"
#include "bdae/PostEffectDatabase.h"
#include "bdae/SheetEffect.h"
#include "bdae/SkinnedStrip.h"
#include "twf/log/Log.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

bool endsWith(const std::string& text, const char* suffix) {
    const std::string tail(suffix);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool isExportedModel(const std::string& path) {
    for (const char* extension : {".dae", ".gltf", ".glb", ".obj"})
        if (endsWith(path, extension)) return true;
    return false;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

bool readSource(const std::string& argument, const std::string& outPath, bdae::SDatabaseSource& source,
                std::string& error) {
    if (argument == "--sheet-effect") {
        source = bdae::sheetEffect();
        return true;
    }
    if (argument == "--post-effects") {
        source = bdae::postEffectDatabase(bdae::postEffects());
        return true;
    }
    if (argument == "--default-effects") {
        source = bdae::defaultEffectDatabase();
        return true;
    }
    if (argument == "--plume-effects") {
        source = bdae::plumeEffectDatabase();
        return true;
    }
    if (argument == "--two-bone-strip") {
        source = bdae::twoBoneStrip();
        return true;
    }
    if (isExportedModel(argument)) return bdae::importModel(argument, folderOf(outPath), source, error);
    std::ifstream in(argument);
    if (!in) {
        error = "cannot read " + argument;
        return false;
    }
    return bdae::readDatabaseSource(in, source, error);
}

bool readEvents(const std::string& path, bdae::SDatabaseSource& source, std::string& error) {
    std::ifstream in(path);
    bdae::SEventTableSource events;
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    if (!bdae::readAnimationEvents(in, events, error)) {
        error = path + ": " + error;
        return false;
    }
    source.events = {events};
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        twf::logf(twf::kStandardError, twf::LogSeverity::Error, "usage: %s SOURCE OUT.bdae [EVENTS]\n",
                  argv[0]);
        return 2;
    }
    bdae::SDatabaseSource source;
    std::string error;
    if (!readSource(argv[1], argv[2], source, error) || (argc == 4 && !readEvents(argv[3], source, error))) {
        twf::logf(twf::kStandardError, twf::LogSeverity::Error, "make_bdae: %s\n", error.c_str());
        return 1;
    }
    const std::string image = bdae::databaseImage(source);
    std::ofstream out(argv[2], std::ios::binary);
    if (out << image && out.flush()) return 0;
    out.close();
    std::remove(argv[2]); // never a half-written model
    twf::logf(twf::kStandardError, twf::LogSeverity::Error, "make_bdae: cannot write %s\n", argv[2]);
    return 1;
}
