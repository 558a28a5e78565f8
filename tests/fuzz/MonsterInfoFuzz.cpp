// Monster info.xml files read into a monster template with its animation sets.
#include "InfoXmlRun.h"

#include "game/monsters/MonsterTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::loadInfo<MonsterTemplate>(data, size);
    return 0;
}
