// Writes a scrambled checksum index of files below a folder:
//   write_checksum_index KEY INDEX_FILE FOLDER NAME...
// Each NAME is a path below FOLDER, recorded as given.
#include "checksumindex/ChecksumIndexWriter.h"
#include "twf/log/Log.h"

#include <fstream>

int main(int argc, char** argv) {
    if (argc < 4) {
        twf::logf(twf::kStandardError, twf::LogSeverity::Error, "usage: %s KEY INDEX_FILE FOLDER NAME...\n",
                  argv[0]);
        return 2;
    }
    std::vector<checksumindex::SRecord> records;
    for (int i = 4; i < argc; ++i) {
        uint32_t crc = 0;
        if (!checksumindex::fileCrc(std::string(argv[3]) + "/" + argv[i], crc)) {
            twf::logf(twf::kStandardError, twf::LogSeverity::Error, "cannot read %s/%s\n", argv[3], argv[i]);
            return 1;
        }
        records.push_back({"crc32", argv[i], crc});
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << checksumindex::buildChecksumIndex(records, argv[1]);
    return out.good() ? 0 : 1;
}
