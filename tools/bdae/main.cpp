// Writes a model file from its readable source:
//   make_bdae SOURCE.txt OUT.bdae   a bare resource image
#include "bdae/DatabaseSource.h"
#include "twf/log/Log.h"

#include <fstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        twf::logf(twf::kStandardError, twf::LogSeverity::Error, "usage: %s SOURCE.txt OUT.bdae\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1]);
    bdae::SDatabaseSource source;
    std::string error;
    if (!in) error = std::string("cannot read ") + argv[1];
    if (!in || !bdae::readDatabaseSource(in, source, error)) {
        twf::logf(twf::kStandardError, twf::LogSeverity::Error, "make_bdae: %s\n", error.c_str());
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << bdae::databaseImage(source);
    return out.good() ? 0 : 1;
}
