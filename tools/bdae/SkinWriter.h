#pragma once

#include "bdae/DatabaseWriter.h"

#include <cstdint>
#include <string>

namespace bdae {

// Fills the data record of a skin controller (skinrecord::kDataSize bytes the caller reserved at data)
// and lays out what it references.
void writeSkinRecord(CImageWriter& image, SPlace data, const SSkinSource& skin);

// The bytes of a streamed block holding a skin controller's data record first: the relocation
// entries, then the data. The data's size and the entry count come back through the arguments.
std::string streamedSkinBlock(const SSkinSource& skin, uint32_t& dataSize, uint32_t& relocationCount);

} // namespace bdae
