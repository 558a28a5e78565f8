// Battlefield info.xml files read into a battlefield template.
#include "InfoXmlRun.h"

#include "game/data/battlefield/BattlefieldTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::loadInfo<BattlefieldTemplate>(data, size);
    return 0;
}
