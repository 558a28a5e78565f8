// Writes a model file from its readable source:
//   make_bdae SOURCE.txt OUT.bdae             a bare resource image
//   make_bdae --two-bone-strip OUT.bdae       the skinned strip the writer builds itself
//   make_bdae --sheet-effect OUT.bdae         the particle effect with a 2 x 2 texture sheet
//   make_bdae --post-effects OUT.bdae         the ten full-screen effects and their materials
#include "bdae/DatabaseSource.h"
#include "bdae/PostEffectDatabase.h"
#include "bdae/SheetEffect.h"
#include "bdae/SkinnedStrip.h"
#include "twf/log/Log.h"

#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        twf::logf(twf::kStandardError, twf::LogSeverity::Error, "usage: %s SOURCE.txt OUT.bdae\n", argv[0]);
        return 2;
    }
    bdae::SDatabaseSource source;
    std::string error;
    const bool sheet = std::string(argv[1]) == "--sheet-effect";
    const bool post = std::string(argv[1]) == "--post-effects";
    const bool builtIn = sheet || post || std::string(argv[1]) == "--two-bone-strip";
    std::ifstream in;
    if (sheet)
        source = bdae::sheetEffect();
    else if (post)
        source = bdae::postEffectDatabase(bdae::postEffects());
    else if (builtIn)
        source = bdae::twoBoneStrip();
    else
        in.open(argv[1]);
    if (!builtIn && !in) error = std::string("cannot read ") + argv[1];
    if (!builtIn && (!in || !bdae::readDatabaseSource(in, source, error))) {
        twf::logf(twf::kStandardError, twf::LogSeverity::Error, "make_bdae: %s\n", error.c_str());
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << bdae::databaseImage(source);
    return out.good() ? 0 : 1;
}
