/*
 * Keeps bytes in an owned heap buffer; typed and text calls all end in writeData() or readData(),
 * which share one position and advance it by the bytes moved. A write that does not fit calls the
 * virtual grow(), which throws in the plain stream and enlarges the buffer through resize() in the
 * dynamic one. The position never exceeds the capacity, so what was just written can be read back
 * only after a seek.
 */
#include "online/tw_social_lib/CMemoryStream.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr char kReadingOutOfRange[] = "Reading out of range";
constexpr char kWritingOutOfRange[] = "Writing out of range";
constexpr char kOutOfMemoryInConstructor[] = "Out of memory in constructor when allocating stream";
constexpr char kOutOfMemoryResizing[] = "Out of memory when resizing";
constexpr char kOutOfMemoryReadingText[] = "Out of memory when readUTF8";
// Capacities stay powers of two that an unsigned holds.
constexpr unsigned kLargestCapacity = 1u << 31;

unsigned char* zeroedBytes(unsigned count, const char* failure) {
    unsigned char* bytes = new (std::nothrow) unsigned char[count]();
    if (!bytes) throw COutOfMemoryException(failure);
    return bytes;
}

} // namespace

unsigned nextPowerOfTwo(unsigned x) {
    // Stepping down first keeps an exact power unchanged: 16 becomes 15 and returns as 16, while
    // 20 becomes 19, smears to 31 and returns as 32.
    --x;
    x |= x >> 1;
    x |= x >> 2;
    x |= x >> 4;
    x |= x >> 8;
    x |= x >> 16;
    return x + 1;
}

CMemoryStream::CMemoryStream(const void* data, unsigned count) {
    if (count == 0) return;
    m_buffer = zeroedBytes(count, kOutOfMemoryInConstructor);
    m_capacity = count;
    if (data) {
        std::memcpy(m_buffer, data, count);
        m_size = count;
    }
}

CMemoryStream::CMemoryStream(const CMemoryStream& other) {
    copyFrom(other);
}

CMemoryStream::~CMemoryStream() {
    delete[] m_buffer;
}

// Overwrites m_buffer without freeing it, so the stream must hold no buffer on entry; the
// assignment operator calls clear() first for that reason. The copy starts at position 0, wherever
// the other stream stood.
void CMemoryStream::copyFrom(const CMemoryStream& other) {
    m_position = 0;
    if (other.m_size == 0) return;
    m_buffer = zeroedBytes(other.m_capacity, kOutOfMemoryInConstructor);
    std::memcpy(m_buffer, other.m_buffer, other.m_size);
    m_size = other.m_size;
    m_capacity = other.m_capacity;
}

CDynamicMemoryStream& CDynamicMemoryStream::operator=(const CDynamicMemoryStream& other) {
    if (this == &other) return *this;
    clear();
    copyFrom(other);
    return *this;
}

void CMemoryStream::seek(int origin, int offset) {
    long long target;
    switch (origin) {
    case 0:
        target = offset;
        break;
    case 1:
        // The sum is made in 64 bits so that a negative offset gives a negative target, which the
        // clamp turns into 0, instead of wrapping to a huge unsigned.
        target = static_cast<long long>(m_size) + offset;
        break;
    case 2:
        target = static_cast<long long>(m_position) + offset;
        break;
    default:
        return;
    }
    m_position = static_cast<unsigned>(std::clamp<long long>(target, 0, m_capacity));
}

void CMemoryStream::clear() {
    delete[] m_buffer;
    m_buffer = nullptr;
    m_size = m_capacity = m_position = 0;
}

unsigned CMemoryStream::writeData(const void* source, unsigned count) {
    if (count == 0) return 0;
    if (m_position >= m_capacity) grow(count);
    // Each grow() must add room or throw, or this loop would not end. Nothing has been copied yet,
    // so a refused write leaves the contents and position as they were.
    while (m_capacity - m_position < count)
        grow(count);
    std::memcpy(m_buffer + m_position, source, count);
    m_position += count;
    m_size = std::max(m_size, m_position);
    return count;
}

unsigned CMemoryStream::readData(void* destination, unsigned count) {
    if (count == 0) return 0;
    if (m_position >= m_capacity) throw COutOfRangeException(kReadingOutOfRange);
    // A read that crosses the capacity is shortened, not refused: with 3 bytes left, asking for 8
    // returns 3 and leaves the rest of the destination untouched.
    const unsigned available = std::min(count, m_capacity - m_position);
    std::memcpy(destination, m_buffer + m_position, available);
    m_position += available;
    return available;
}

unsigned CMemoryStream::writeUTF8(const std::string& text) {
    const unsigned short length = static_cast<unsigned short>(text.size());
    unsigned written = write(&length, 1);
    return written + write(text.data(), length);
}

unsigned CMemoryStream::readUTF8(std::string& out) {
    unsigned short length = 0;
    read(&length, 1);
    if (length == 0) {
        out.clear();
        return sizeof length;
    }
    // Zeroed because the read may be short: for length 5 with 3 bytes left, the text gets those 3
    // bytes and two zeros, and the result is 2 + 3 = 5.
    std::unique_ptr<char[]> bytes(new (std::nothrow) char[length]());
    if (!bytes) throw COutOfMemoryException(kOutOfMemoryReadingText);
    const unsigned got = read(bytes.get(), length);
    out.assign(bytes.get(), length);
    return sizeof length + got;
}

void CMemoryStream::grow(unsigned) {
    throw COutOfRangeException(kWritingOutOfRange);
}

void CMemoryStream::resize(unsigned newCapacity) {
    if (newCapacity <= m_capacity) return;
    // Allocated before the old buffer is freed, so a failure here leaves the stream intact.
    unsigned char* bytes = zeroedBytes(newCapacity, kOutOfMemoryResizing);
    if (m_size) std::memcpy(bytes, m_buffer, m_size);
    delete[] m_buffer;
    m_buffer = bytes;
    m_capacity = newCapacity;
}

void CDynamicMemoryStream::grow(unsigned extra) {
    // Computed in 64 bits so the doubling cannot overflow: capacity 16 and 5 more bytes give 42,
    // hence a new capacity of 64.
    const unsigned long long wanted = (static_cast<unsigned long long>(getCapacity()) + extra) * 2;
    // Past the largest power of two the doubling would wrap to zero and never make room.
    if (wanted > kLargestCapacity) throw COutOfMemoryException(kOutOfMemoryResizing);
    resize(nextPowerOfTwo(static_cast<unsigned>(wanted)));
}
