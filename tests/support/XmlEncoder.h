#pragma once

#include <string>

namespace testsupport {

// The encodings an XML file may come in: plain bytes, or with a byte-order mark UTF-8, UTF-16 and UTF-32
// in either byte order.
enum class XmlEncoding { Plain, Utf8WithMark, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

// The bytes of a text (given as code points) in an encoding, with its byte-order mark. Plain bytes keep
// the low 8 bits of each code point; UTF-16 writes surrogate pairs above 0xFFFF.
std::string encodeXmlText(const std::u32string& text, XmlEncoding encoding);

// The same for an ASCII (or Latin-1) text, one code point per byte.
std::string encodeXmlText(const std::string& text, XmlEncoding encoding);

// The low byte of every whole unit of a UTF-32 little-endian file after its byte-order mark.
std::string lowBytesOfUtf32(const std::string& bytes);

} // namespace testsupport
