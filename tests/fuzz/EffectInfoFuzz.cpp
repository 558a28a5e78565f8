// Effect info.xml files read into an effect template.
#include "InfoXmlRun.h"

#include "game/data/templates/FxTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::loadInfo<FxTemplate>(data, size);
    return 0;
}
