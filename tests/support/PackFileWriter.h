#pragma once

#include "packwriter/PackFileWriter.h"

#include <string>
#include <vector>

namespace testsupport {

// The pack writer of the build's tools, under the names the tests know.
using packwriter::LzmaAloneStream;
using packwriter::PackFileWriter;

// A damaged pack and what is wrong with it (a name fit for a test). The bytes are written when asked
// for: the list is made when tests register, in every process of the test program.
struct DamagedPack {
    std::string what;
    std::string (*write)();

    std::string bytes() const { return write(); }
};

// One pack for each damage a reader must refuse: a cut table, a count of 2^31, a 2,000-byte name, a
// 12-byte entry, an offset or a size past the end, undecodable, cut or unsupported LZMA data, a stream
// that ends before its size, a size of gigabytes the stream never yields.
std::vector<DamagedPack> DamagedPacks();

} // namespace testsupport
