#include "plume/as2/ActionBuffer.h"

#include "plume/base/Array.h"
#include "plume/base/Stream.h"

namespace plume {

namespace {

// Positions in a compressed file's body count after its 8-byte header.
constexpr int32_t kCompressedHeaderBytes = 8;
constexpr int32_t kMaxReserve = 64 * 1024;

} // namespace

ActionBuffer::ActionBuffer() : code_(new ActionCode) {}

void ActionBuffer::read(Stream* in) {
    actionOffset_ = in->getPosition() + (in->isCompressed() ? kCompressedHeaderBytes : 0);
    const int32_t end = in->getTagEndPosition();
    array<uint8_t> bytes;
    // The rest of the tag, as far as a stated length can be trusted before the bytes are there.
    const int32_t left = in->getTagBytesLeft();
    bytes.reserve((left < kMaxReserve ? left : kMaxReserve) + 1);
    for (;;) {
        if (in->getPosition() >= end) break;
        const uint8_t code = in->readU8();
        if (code == kEndAction) break;
        if (!(code & kHasOperands)) {
            bytes.push_back(code);
            continue;
        }
        const int32_t operandStart = in->getPosition() + 2;
        const uint16_t length = in->readU16();
        if (operandStart > end || int64_t(operandStart) + length > end) break;
        bytes.push_back(code);
        bytes.push_back(uint8_t(length & 0xFF));
        bytes.push_back(uint8_t(length >> 8));
        const int first = bytes.size();
        bytes.resize(first + length);
        if (in->readBytes(bytes.data() + first, length) != length) {
            bytes.resize(first - 3);
            break;
        }
    }
    bytes.push_back(kEndAction);
    code_->assign(bytes.data(), bytes.size());
}

} // namespace plume
