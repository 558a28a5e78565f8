// DefineShape records drawn: the first byte picks the tag (2, 22, 32 or 83) and the curve tolerance, the
// rest is the tag's body after the id, read as the shape tag holds it; the shape is tessellated and
// drawn through a render handler that draws nothing, on a clock that ends a long tessellation.
#include "FuzzInput.h"
#include "PlayerFuzzing.h"

#include "plume/base/CxForm.h"
#include "plume/base/File.h"
#include "plume/base/Matrix.h"
#include "plume/base/Stream.h"
#include "plume/render/MeshSet.h"
#include "plume/shapes/ShapeCharacterDef.h"
#include "support/PlumeNullRenderer.h"
#include "support/PlumeRecordingHost.h"

namespace {

constexpr int kTagCodes[] = {2, 22, 32, 83};
constexpr float kTolerances[] = {20, 1, 0.05f, 0}; // twips; 0 counts as 1
constexpr int kLongTagLength = 0x3F;
constexpr int kCodeShift = 6;

// A tag header of the long form for `length` bytes of the tag `code`.
std::string tagHeader(int code, size_t length) {
    const uint16_t head = uint16_t(code << kCodeShift | kLongTagLength);
    std::string header{char(head & 0xFF), char(head >> 8)};
    for (int i = 0; i < 4; ++i)
        header += char((length >> (8 * i)) & 0xFF);
    return header;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int code = kTagCodes[data[0] & 3];
    const float tolerance = kTolerances[(data[0] >> 2) & 3];
    testsupport::PlumeRecordingHost host;
    host.addFile("shape", tagHeader(code, size - 1) + fuzzsupport::inputText(data + 1, size - 1));
    const fuzzsupport::FastPlayerClock clock;
    const testsupport::PlumeNullRenderer renderer;
    plume::smart_ptr<plume::ShapeCharacterDef> shape(new plume::ShapeCharacterDef(nullptr));
    {
        plume::File file("shape", "rb");
        plume::Stream in(&file, false);
        in.openTag();
        shape->read(&in, code, true, nullptr);
        in.closeTag();
    }
    plume::MeshSet set;
    plume::MeshSet::tesselate(&set, shape->geometry(), tolerance);
    set.display(plume::Matrix(), plume::CxForm(), shape->fillStyles(), shape->lineStyles());
    return 0;
}
