// Date texts as the servers and save files write them, parsed and written back.
#include "FuzzInput.h"

#include "core/time/PosixTime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const boost::posix_time::ptime time = ParsePosixTime(fuzzsupport::inputText(data, size));
    if (!time.is_special()) FormatPosixTime(time);
    return 0;
}
