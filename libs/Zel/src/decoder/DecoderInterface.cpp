#include "zel/decoder/DecoderInterface.h"

namespace zel {

void DecoderInterface::DestroyCursor(DecoderCursorInterface* cursor) {
    delete cursor;
}

} // namespace zel
