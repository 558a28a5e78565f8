// Static decor info.xml files read into a decor template.
#include "InfoXmlRun.h"

#include "game/data/templates/StaticDecorTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::loadInfo<StaticDecorTemplate>(data, size);
    return 0;
}
