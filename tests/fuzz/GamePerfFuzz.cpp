// Performance configuration texts applied to a constants table of each kind, for the global section
// and a device's.
#include "FuzzInput.h"

#include "core/constants/ConstantsTable.h"
#include "core/perf/PerfConfigParser.h"

namespace {

ConstantsTable makeTable() {
    ConstantsTable table;
    Constant number, fraction, text;
    number.SetInt(0);
    fraction.SetFloat(0);
    text.SetString("");
    for (const Constant& entry : {number, fraction, text})
        table.Append(entry);
    table.AddName("X", "Y");
    table.AddName("Graphics", "Scale");
    table.AddName("Files", "Name");
    return table;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ConstantsTable table = makeTable();
    std::vector<std::string> packs;
    PerfConfigParser parser(table, [&packs](const std::string& name) { packs.insert(packs.begin(), name); });
    parser.ApplyText(fuzzsupport::inputText(data, size), "[IPAD2]");
    return 0;
}
