// The methods of string values: positions count UTF-8 characters unless a method says bytes.
#include "plume/script/StringMethods.h"

#include "plume/FunctionCall.h"
#include "plume/base/String.h"
#include "plume/base/Utf8.h"
#include "plume/player/Natives.h"
#include "plume/script/ASArray.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ASObject.h"
#include "plume/script/ASProperty.h"
#include "plume/script/BuiltinMethods.h"
#include "plume/script/NumberConversion.h"

#include <cmath>
#include <cstring>
#include <cwctype>
#include <vector>

namespace plume {

namespace {

// The long form of UTF-8 spends six bytes on a code as high as INT32_MAX; the buffers built from
// this add one spare byte.
constexpr int kMaxCharBytes = 6;

// The receiver's text, with the byte offset of every character (and of the end).
struct Text {
    // A receiver that is not a string reads as empty text, so the methods need no check of their
    // own. The pointer refers to the receiver's characters without copying them, so a Text must
    // not outlive that value.
    explicit Text(const FunctionCall& call)
        : bytes(call.thisValue && call.thisValue->isString() ? call.thisValue->toString() : "") {
        const char* cursor = bytes;
        while (*cursor) {
            starts.push_back(int(cursor - bytes));
            // The old position shows whether the decoder moved; without the forced step after it,
            // a byte it cannot decode would hold the loop forever.
            const char* before = cursor;
            decodeNextChar(&cursor);
            if (cursor == before) ++cursor; // a broken byte counts as one character
        }
        // The end offset goes in as well, so slice() may take count() as its upper index. Empty
        // text gives {0} and a count of 0.
        starts.push_back(int(cursor - bytes));
    }
    int count() const { return int(starts.size()) - 1; }
    // The characters [from, to).
    String slice(int from, int to) const { return String(bytes + starts[from], starts[to] - starts[from]); }
    // The character index of a byte offset.
    int charAt(int byte) const {
        // Counts up from the first character. An offset inside a character gives the next index,
        // and one past the end gives count().
        int i = 0;
        while (i < count() && starts[i] < byte)
            ++i;
        return i;
    }

    const char* bytes;
    // For "aé" this is {0, 1, 3}: two characters and the end.
    std::vector<int> starts;
};

// The value is 64 bits wide so that callers can add a length to an index without overflow before
// the range is applied.
int clamp(int64_t value, int low, int high) {
    return int(value < low ? low : value > high ? high : value);
}

int integerArg(const FunctionCall& call, int i) {
    return toInt32(call.arg(i).toNumber());
}

void answer(const FunctionCall& call, const String& text) {
    call.result->setString(text);
}

void toStringMethod(const FunctionCall& call) {
    answer(call, String(Text(call).bytes));
}

void fromCharCode(const FunctionCall& call) {
    String out;
    for (int i = 0; i < call.nargs; ++i) {
        const double code = call.arg(i).toNumber();
        // Casting a double outside the range of the target type is undefined, so NaN and negatives
        // become 0 and large codes stop at INT32_MAX. Fractions are cut off: 65.9 gives 65.
        const uint32_t value = std::isnan(code) || code < 0 ? 0
                               : code > double(INT32_MAX)   ? INT32_MAX
                                                            : uint32_t(code);
        char bytes[kMaxCharBytes + 1];
        int length = 0;
        encodeUtf8Char(bytes, &length, int32_t(value));
        out.append(bytes, length);
    }
    answer(call, out);
}

void charCodeAt(const FunctionCall& call) {
    const Text text(call);
    const int index = integerArg(call, 0);
    // An index outside the text answers NaN, and the check also keeps the lookup in starts within
    // bounds.
    if (index < 0 || index >= text.count()) {
        call.result->setNumber(NAN);
        return;
    }
    const char* cursor = text.bytes + text.starts[index];
    call.result->setNumber(decodeNextChar(&cursor));
}

void concat(const FunctionCall& call) {
    String out(Text(call).bytes);
    // Each conversion is handed this same buffer, so a text is appended before the next argument
    // is converted.
    String buffer;
    for (int i = 0; i < call.nargs; ++i)
        out += call.arg(i).toString(buffer);
    answer(call, out);
}

// Byte offsets of the occurrences of the search text at or after the start byte.
void search(const FunctionCall& call, bool last) {
    // Set first, so that both early returns already mean "not found".
    call.result->setNumber(-1);
    if (call.nargs < 1) return;
    const Text text(call);
    const int length = int(std::strlen(text.bytes));
    const int start = call.nargs >= 2 ? clamp(integerArg(call, 1), 0, length) : 0;
    const char* needle = call.arg(0).toString();
    const char* found = std::strstr(text.bytes + start, needle);
    if (!found) return;
    // Each new search begins one byte after the last match, so overlapping matches count: "aa" in
    // "aaa" is found at 0, then at 1. The test of *next keeps an empty search text from stepping
    // past the terminator.
    if (last)
        for (const char* next = found; *next && (next = std::strstr(next + 1, needle));)
            found = next;
    // The match is a byte offset and is turned into a character index: "a" in "éa" lies at byte 2,
    // which is character 1.
    call.result->setNumber(text.charAt(int(found - text.bytes)));
}

void slice(const FunctionCall& call) {
    const Text text(call);
    const int n = text.count();
    int64_t start = call.nargs > 0 ? integerArg(call, 0) : 0;
    int64_t end = call.nargs > 1 ? integerArg(call, 1) : n;
    // Negative positions count from the end: slice(-3, -1) of "hello" becomes 2 and 4, giving
    // "ll".
    if (start < 0) start += n;
    if (end < 0) end += n;
    const int from = clamp(start, 0, n);
    // With from as the lower limit, an end before the start gives empty text instead of a negative
    // length.
    const int to = clamp(end, from, n);
    answer(call, text.slice(from, to));
}

void substring(const FunctionCall& call) {
    const Text text(call);
    const int n = text.count();
    int from = call.nargs > 0 ? clamp(integerArg(call, 0), 0, n) : 0;
    int to = call.nargs > 1 ? clamp(integerArg(call, 1), 0, n) : n;
    // Reversed positions are exchanged, so substring(4, 1) of "hello" gives "ell", the same as
    // substring(1, 4).
    if (to < from) std::swap(from, to);
    answer(call, text.slice(from, to));
}

void substr(const FunctionCall& call) {
    if (call.nargs < 1) return;
    const Text text(call);
    const int n = text.count();
    const int from = clamp(integerArg(call, 0), 0, n);
    const int length = call.nargs > 1 ? clamp(integerArg(call, 1), 0, n) : n;
    // The end is capped at the text: substr(3, 10) of "hello" has its length cut to 5, and 3 + 5
    // is cut to 5, giving "lo".
    const int to = from + length < n ? from + length : n;
    if (to > from) answer(call, text.slice(from, to));
}

void split(const FunctionCall& call) {
    const Text text(call);
    ASArray* pieces = new ASArray(callerPlayer(call));
    // The result takes the array before it is filled, so both ways out of the method return it.
    call.result->setObject(pieces);
    const char* delimiter = call.nargs > 0 ? call.arg(0).toString() : "";
    const int limit = call.nargs > 1 ? integerArg(call, 1) : text.count();
    const size_t delimiterLength = std::strlen(delimiter);
    // An empty delimiter would match at every position without moving on, so the text is cut into
    // single characters here.
    if (delimiterLength == 0) {
        for (int i = 0; i < limit && i < text.count(); ++i)
            pieces->push(ASValue(text.slice(i, i + 1)));
        return;
    }
    const char* piece = text.bytes;
    for (int made = 0; *piece && made < limit; ++made) {
        const char* match = std::strstr(piece, delimiter);
        if (!match) {
            pieces->push(ASValue(piece));
            piece += std::strlen(piece);
            break;
        }
        pieces->push(ASValue(String(piece, int(match - piece))));
        piece = match + delimiterLength;
    }
    // Text that ends just after a delimiter gives an empty last piece.
    const size_t length = std::strlen(text.bytes);
    // "a,b," leaves the loop with "a" and "b" and gets its third piece here. The length test comes
    // first because the comparison would otherwise start before the text; it also leaves empty
    // text with no pieces.
    if (!*piece && length >= delimiterLength &&
        std::strcmp(text.bytes + length - delimiterLength, delimiter) == 0)
        pieces->push(ASValue(""));
}

void mapCase(const FunctionCall& call, bool upper) {
    // The temporary Text is gone after this line, but the characters belong to the receiver, so
    // the cursor stays usable.
    const char* cursor = Text(call).bytes;
    String out;
    while (*cursor) {
        const char* before = cursor;
        const uint32_t code = decodeNextChar(&cursor);
        if (cursor == before) ++cursor; // a broken byte counts as one character
        // The mapping goes one code at a time through the C library and follows its current
        // locale. A mapped character may take a different number of bytes, so the text is rebuilt
        // and not changed in place.
        const wint_t mapped = upper ? std::towupper(wint_t(code)) : std::towlower(wint_t(code));
        char bytes[kMaxCharBytes + 1];
        int length = 0;
        encodeUtf8Char(bytes, &length, int32_t(mapped));
        out.append(bytes, length);
    }
    answer(call, out);
}

void charAt(const FunctionCall& call) {
    const Text text(call);
    const int index = integerArg(call, 0);
    if (index >= 0 && index < text.count()) answer(call, text.slice(index, index + 1));
}

void lengthGetter(const FunctionCall& call) {
    call.result->setNumber(double(std::strlen(Text(call).bytes)));
}

void stringFunction(const FunctionCall& call) {
    String buffer;
    call.result->setString(call.nargs == 1 ? call.arg(0).toString(buffer) : String());
}

// The entries are plain functions taking only the call, so captureless lambdas supply the flag
// that search() and mapCase() need.
const BuiltinMethod kStringMethods[] = {
    {"toString", toStringMethod},
    {"fromCharCode", fromCharCode},
    {"charCodeAt", charCodeAt},
    {"concat", concat},
    {"indexOf", [](const FunctionCall& call) { search(call, false); }},
    {"lastIndexOf", [](const FunctionCall& call) { search(call, true); }},
    {"slice", slice},
    {"split", split},
    {"substring", substring},
    {"substr", substr},
    {"toLowerCase", [](const FunctionCall& call) { mapCase(call, false); }},
    {"toUpperCase", [](const FunctionCall& call) { mapCase(call, true); }},
    {"charAt", charAt},
};

} // namespace

void buildStringMethods() {
    installMethods(BUILTIN_STRING, kStringMethods);
    ASValue getter;
    // The length is a property with a getter, worked out at each read from the receiver, and the
    // empty second value stands where a setter would go.
    getter.setCppFunction(&lengthGetter);
    ASValue length;
    length.setProperty(new ASProperty(getter, ASValue()), nullptr);
    setBuiltinMember(BUILTIN_STRING, "length", length);
}

void installStringFunction(ASObject* global) {
    setNative(global, "String", &stringFunction);
}

} // namespace plume
