#pragma once

#include <cstddef>
#include <map>
#include <string>

// Header names compare without regard to case, as HTTP says they do.
struct HeaderNameLess {
    bool operator()(const std::string& left, const std::string& right) const;
};
using HttpHeaders = std::map<std::string, std::string, HeaderNameLess>;

// The player client's HTTP text toolkit: a stateless parser of whatever response bytes have come
// so far, and the writers of the proxy tunnel request.
namespace Xhttp {

constexpr int METHOD_CONNECT = 7;
constexpr int kMethodLineLimit = 127;
// The blank line that closes a header.
constexpr char kHeaderEnd[] = "\r\n\r\n";
constexpr size_t kHeaderEndLength = 4;

extern const char kContentLength[];
extern const char kConnection[];
extern const char kProxyAuthenticate[];
extern const char kProxyAuthorization[];

// The header length (status line, header lines and the blank line), or -1 when the buffer does not
// hold a whole header yet or is not a response. The content length is 0 without the header; a
// value that is not a decimal number in the int range fails the parse. Body bytes present are
// appended to the body.
int HttpParseResponse(const char* buffer, int count, int& major, int& minor, int& status, std::string& reason,
                      HttpHeaders& headers, int& contentLength, std::string& body);
// The status line's length with its CRLF, or 0.
int HttpParseStatusLine(const char* buffer, int count, int& major, int& minor, int& status,
                        std::string& reason);
// The length up to just after the blank line, or -1; the first of repeated names wins.
int HttpParseHeaders(const char* text, int count, HttpHeaders& headers);
// A decimal number of 0 to INT_MAX, else -1.
int ParseLength(const std::string& text);

// Bytes written, or -1 when the buffer is null or too small.
int HttpWriteMethod(char* output, int size, const char* host, int port, int method, int major, int minor);
int HttpWriteHeader(char* output, int size, const char* name, const char* value);
int HttpWriteEndOfHeaders(char* output, int size);

// A chunked body's data. A size of 0, a line without a number or without its CRLF, or a chunk
// reaching past the bytes ends it with what was gathered.
std::string DecodeChunked(const std::string& body);

} // namespace Xhttp
