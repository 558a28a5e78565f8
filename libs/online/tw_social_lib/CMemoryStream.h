#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

class COutOfRangeException : public std::runtime_error {
public:
    explicit COutOfRangeException(const std::string& message) : std::runtime_error(message) {}
};

class COutOfMemoryException : public std::runtime_error {
public:
    explicit COutOfMemoryException(const std::string& message) : std::runtime_error(message) {}
};

// The smallest power of two not below x (x at least 1), by the usual bit smearing.
unsigned nextPowerOfTwo(unsigned x);

// Bytes in memory with one read/write position and a fixed capacity. Values are copied as the device
// holds them (little-endian, int 4 bytes, bool 1, unsigned short 2); texts are a 16-bit length and the
// bytes. Unwritten bytes read as zero. Reads are bounded by the capacity, not by the size.
class CMemoryStream {
public:
    CMemoryStream(const void* data, unsigned count);
    CMemoryStream(const CMemoryStream& other);
    CMemoryStream& operator=(const CMemoryStream&) = delete;
    virtual ~CMemoryStream();

    unsigned char* getBuffer() const { return m_buffer; }
    unsigned getSize() const { return m_size; }
    unsigned getCapacity() const { return m_capacity; }
    unsigned tell() const { return m_position; }

    // Origin 0 from the start, 1 from the size, 2 from the position; other origins change nothing.
    // The position stays within 0 and the capacity.
    void seek(int origin, int offset);
    void clear();

    unsigned writeData(const void* source, unsigned count);
    unsigned readData(void* destination, unsigned count);

    template <class T> unsigned write(const T* values, unsigned count) {
        return writeData(values, count * static_cast<unsigned>(sizeof(T)));
    }
    template <class T> unsigned read(T* values, unsigned count) {
        return readData(values, count * static_cast<unsigned>(sizeof(T)));
    }

    // The length is cut to 16 bits: a longer text keeps only its first (length mod 65,536) bytes.
    unsigned writeUTF8(const std::string& text);
    unsigned readUTF8(std::string& out);

protected:
    // A plain stream never grows.
    virtual void grow(unsigned extra);
    void resize(unsigned newCapacity);
    void copyFrom(const CMemoryStream& other);

private:
    unsigned char* m_buffer = nullptr;
    unsigned m_size = 0;
    unsigned m_capacity = 0;
    unsigned m_position = 0;
};

// The same stream, with a buffer that grows geometrically on demand.
class CDynamicMemoryStream : public CMemoryStream {
public:
    CDynamicMemoryStream() : CMemoryStream(nullptr, 0) {}
    CDynamicMemoryStream(const void* data, unsigned count) : CMemoryStream(data, count) {}
    CDynamicMemoryStream(const CMemoryStream& other) : CMemoryStream(other) {}
    CDynamicMemoryStream(const CDynamicMemoryStream& other) : CMemoryStream(other) {}
    CDynamicMemoryStream& operator=(const CDynamicMemoryStream& other);

protected:
    void grow(unsigned extra) override;
};
