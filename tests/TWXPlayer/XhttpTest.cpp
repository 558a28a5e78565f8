/*
 * Checks the stateless helpers of Xhttp: parsing a response, writing request lines and headers
 * into a fixed buffer, and joining chunked bodies. Parsing gives the size of the header and the
 * writers the number of characters written, so callers can step forward by the result; both give
 * -1 on failure. Chunk decoding has no error result and gives what it could read.
 */
#include "TWXPlayer/src/Online/Xhttp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The length starts at -7, so a test that sees 0 knows the parser has set it.
struct Parsed {
    int result = 0, major = 0, minor = 0, status = 0, length = -7;
    std::string reason, body;
    HttpHeaders headers;
};

Parsed parse(const std::string& text) {
    Parsed p;
    p.result = Xhttp::HttpParseResponse(text.data(), int(text.size()), p.major, p.minor, p.status, p.reason,
                                        p.headers, p.length, p.body);
    return p;
}

const std::string kHead = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n";

TEST(XhttpTest, AResponseGivesItsHeaderLengthStatusReasonLengthAndBody) {
    const Parsed whole = parse(kHead + "hello");
    // The result counts the header with its blank line, 17 + 19 + 2 = 38 bytes, and leaves out the
    // body.
    EXPECT_EQ(whole.result, int(kHead.size()));
    EXPECT_EQ(whole.status, 200);
    EXPECT_EQ(whole.reason, "OK");
    EXPECT_EQ(whole.length, 5);
    EXPECT_EQ(whole.body, "hello");
    // The versions are the characters of the digits, not their numbers.
    EXPECT_EQ(whole.major, '1');
    EXPECT_EQ(whole.minor, '1');

    // A body that has not come yet is no error: the length still says 5, which tells the caller
    // how much to wait for.
    const Parsed cut = parse(kHead);
    EXPECT_EQ(cut.result, int(kHead.size()));
    EXPECT_EQ(cut.length, 5);
    EXPECT_EQ(cut.body, "");
}

TEST(XhttpTest, HeaderNamesMatchWhateverTheirCase) {
    const Parsed lower = parse("HTTP/1.1 200 OK\r\ncontent-length: 3\r\n\r\nabc");
    EXPECT_EQ(lower.length, 3);
    EXPECT_EQ(lower.body, "abc");
    EXPECT_EQ(lower.headers.count("CONTENT-LENGTH"), 1u);
}

TEST(XhttpTest, TheFirstOfRepeatedHeadersWinsAndValuesStayUntrimmed) {
    const Parsed p = parse("HTTP/1.1 407 Proxy\r\nProxy-Authenticate: NTLM\r\nproxy-authenticate: Basic x\r\n"
                           "X:  two blanks\r\n\r\n");
    EXPECT_EQ(p.status, 407);
    EXPECT_EQ(p.headers.at(Xhttp::kProxyAuthenticate), "NTLM");
    // One blank after the colon belongs to the separator; any further one stays in the value.
    EXPECT_EQ(p.headers.at("X"), " two blanks");
}

TEST(XhttpTest, VersionOneZeroParsesAndOtherStartsFail) {
    EXPECT_EQ(parse("HTTP/1.0 404 Not Found\r\nA: b\r\n\r\n").status, 404);
    // In turn: two wrong protocol names, a header without its blank line, a status line without a
    // reason, and no text at all.
    for (const char* text : {"HTTPS/1.1 200 OK\r\nA: b\r\n\r\n", "XTTP/1.1 200 OK\r\nA: b\r\n\r\n",
                             "HTTP/1.1 200 OK\r\nA: b\r\n", "HTTP/1.1 200\r\n\r\n", ""})
        EXPECT_EQ(parse(text).result, -1) << text;
}

// Proxies grant a tunnel with the status line and the blank line alone.
TEST(XhttpTest, AStatusLineWithoutHeaderLinesParses) {
    const std::string grant = "HTTP/1.1 200 Connection established\r\n\r\n";
    // The bytes after the grant are not lost to the caller: they start at the offset the result
    // gives.
    const Parsed p = parse(grant + "after");
    EXPECT_EQ(p.result, int(grant.size()));
    EXPECT_EQ(p.status, 200);
    EXPECT_EQ(p.reason, "Connection established");
    EXPECT_TRUE(p.headers.empty());
    EXPECT_EQ(p.length, 0);
    EXPECT_EQ(p.body, "") << "without a length no body is taken";
}

TEST(XhttpTest, ALengthOutsideTheIntRangeOrNotANumberFails) {
    // The parser takes the largest int even though no body follows; the exchange in TransportTest
    // is what refuses such a length.
    EXPECT_EQ(parse("HTTP/1.1 200 OK\r\nContent-Length: 2147483647\r\n\r\n").length, 2147483647);
    for (const char* value : {"2147483648", "-1", "12x", "", "99999999999999999999"})
        EXPECT_EQ(parse(std::string("HTTP/1.1 200 OK\r\nContent-Length: ") + value + "\r\n\r\n").result, -1)
            << value;
}

TEST(XhttpTest, TheTunnelRequestLineFitsOrIsRefused) {
    char line[64] = {};
    // The line has 8 + 8 + 4 + 11 = 31 characters, so a buffer of 30 is refused and its first byte
    // stays zero.
    EXPECT_EQ(Xhttp::HttpWriteMethod(line, sizeof line, "10.0.0.1", 443, Xhttp::METHOD_CONNECT, 1, 1), 31);
    EXPECT_EQ(std::string(line, 31), "CONNECT 10.0.0.1:443 HTTP/1.1\r\n");
    char small[30] = {};
    EXPECT_EQ(Xhttp::HttpWriteMethod(small, sizeof small, "10.0.0.1", 443, Xhttp::METHOD_CONNECT, 1, 1), -1);
    EXPECT_EQ(small[0], '\0');
    // A method number without a request line of its own writes the version alone.
    EXPECT_EQ(Xhttp::HttpWriteMethod(line, sizeof line, "h", 1, 3, 1, 0), 10);
    EXPECT_EQ(std::string(line, 10), "HTTP/1.0\r\n");
    EXPECT_EQ(Xhttp::HttpWriteMethod(nullptr, 64, "h", 1, Xhttp::METHOD_CONNECT, 1, 1), -1);
    const std::string longHost(120, 'h');
    char wide[256] = {};
    // The line would take 141 characters and fit the 256 given, so a long host is refused by a
    // limit other than the buffer size.
    EXPECT_EQ(Xhttp::HttpWriteMethod(wide, sizeof wide, longHost.c_str(), 1, Xhttp::METHOD_CONNECT, 1, 1),
              -1);
}

TEST(XhttpTest, HeadersAndTheBlankLineNeedRoomForTheirTerminator) {
    char out[16] = {};
    EXPECT_EQ(Xhttp::HttpWriteHeader(out, 8, "Ab", "cd"), -1);
    // The line has 8 characters and needs a ninth byte for its terminator. The blank line below is
    // accepted in exactly 2.
    EXPECT_EQ(Xhttp::HttpWriteHeader(out, 9, "Ab", "cd"), 8);
    EXPECT_EQ(std::string(out), "Ab: cd\r\n");
    EXPECT_EQ(Xhttp::HttpWriteEndOfHeaders(out, 1), -1);
    EXPECT_EQ(Xhttp::HttpWriteEndOfHeaders(out, 2), 2);
}

TEST(XhttpTest, ChunksAreJoinedAndAChunkPastTheDataStops) {
    struct Case {
        std::string body, data;
    };
    // Sizes are hexadecimal, so a means 10 bytes and 40 means 64, more than is left. Decoding
    // stops at the first size that is cut off, too large or not a number, and keeps the chunks
    // before it.
    const Case cases[] = {
        {"5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n", "hello world"},
        {"5\r\nhello\r\n6", "hello"},
        {"5\r\nhello\r\n40\r\nshort\r\n0\r\n\r\n", "hello"},
        {"5\r\nhello\r\nFFFFFFFFFFFFFFFFFFFFFFFF\r\nx", "hello"},
        {"zz\r\nhello\r\n", ""},
        {"a\r\n0123456789\r\n", "0123456789"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Xhttp::DecodeChunked(c.body), c.data) << c.body;
}

} // namespace
