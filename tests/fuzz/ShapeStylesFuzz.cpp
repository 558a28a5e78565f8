// Fill styles, line styles and filter lists as shape and placement tags hold them: the first byte picks
// the tag type, the rest is read as styles until the input ends, then as a filter list.
#include "FuzzInput.h"

#include "plume/base/File.h"
#include "plume/base/Stream.h"
#include "plume/render/Effect.h"
#include "plume/render/FillStyle.h"
#include "plume/render/FilterList.h"
#include "support/PlumeRecordingHost.h"

namespace {

volatile int sink; // keeps the answers asked for
constexpr int kTagTypes[] = {2, 22, 32, 83};
constexpr int kMaxStyles = 64;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    testsupport::PlumeRecordingHost host;
    host.addFile("styles", fuzzsupport::inputText(data + 1, size - 1));
    const int tagType = kTagTypes[data[0] % 4];
    plume::File file("styles", "rb");
    plume::Stream in(&file, false);
    int sum = 0;
    for (int i = 0; i < kMaxStyles && in.getPosition() < int32_t(size - 1); ++i) {
        plume::FillStyle fill;
        fill.read(&in, tagType, nullptr);
        plume::LineStyle line;
        line.read(&in, tagType, nullptr);
        sum += fill.type + int(line.width) + fill.gradients.size();
    }
    plume::array<plume::Filter> filters;
    plume::readFilterList(&in, &filters);
    sink = sum + filters.size();
    return 0;
}
