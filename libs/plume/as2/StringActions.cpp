// The string actions: byte comparisons, concatenation, lengths in characters and byte extracts.
#include "plume/as2/ActionRunner.h"
#include "plume/base/String.h"
#include "plume/base/Utf8.h"

#include <cstring>

namespace plume {

namespace {

// The deeper operand is the left side: "a" pushed before "b" gives a negative strcmp. The order is
// that of the bytes, so "Z" comes before "a".
template <class Test> void compare(ActionRunner& run, Test test) {
    run.need(2);
    run.replace(2, ASValue(test(std::strcmp(run.at(1).toString(), run.at(0).toString()))));
}

void stringAdd(ActionRunner& run) {
    run.need(2);
    // Starts from the deeper operand, so the text pushed first comes first in the result.
    String joined(run.at(1).toString());
    joined += run.at(0).toString();
    run.replace(2, ASValue(joined.c_str()));
}

void stringLength(ActionRunner& run) {
    run.need(1);
    const char* text = run.at(0).toString();
    // utf8Length takes the size in bytes and answers in characters: a two-byte "é" counts as 1.
    // stringExtract counts in bytes instead.
    run.replace(1, ASValue(double(utf8Length(text, int(std::strlen(text))))));
}

// StringExtract(s, index from 1, count), in bytes; a negative count gives the empty text.
void stringExtract(ActionRunner& run) {
    run.need(3);
    const int32_t count = toInt32(run.at(0).toNumber());
    // Widened before the subtraction, because the lowest 32-bit index minus 1 would overflow.
    const int64_t index = int64_t(toInt32(run.at(1).toNumber())) - 1;
    const char* text = run.at(2).toString();
    const int64_t length = int64_t(std::strlen(text));
    // For "hello", index 2 and count 3, start is 1, left 4 and taken 3, which gives "ell". An
    // index below 1 starts at the first byte without shortening the count; one past the end leaves
    // nothing to take.
    const int64_t start = index < 0 ? 0 : index > length ? length : index;
    const int64_t left = length - start;
    const int64_t taken = count < 0 ? 0 : count < left ? count : left;
    run.replace(3, ASValue(String(text + start, int(taken)).c_str()));
}

void charToAscii(ActionRunner& run) {
    run.need(1);
    String buffer;
    const String& text = run.at(0).toString(buffer);
    // One byte, read as signed: "A" gives 65, a first byte of 0xC3 gives -61 and the empty text
    // gives 0.
    run.replace(1, ASValue(double(int8_t(text.c_str()[0]))));
}

void asciiToChar(ActionRunner& run) {
    run.need(1);
    // Only the low 8 bits are kept, so 321 gives 65, "A". A zero byte gives the empty text.
    const char bytes[2] = {char(toInt32(run.at(0).toNumber()) & 0xFF), 0};
    run.replace(1, ASValue(bytes));
}

void toStringAction(ActionRunner& run) {
    run.need(1);
    String buffer;
    run.replace(1, ASValue(run.at(0).toString(buffer).c_str()));
}

} // namespace

void addStringActions(ActionTable& table) {
    // The three comparisons share one handler and differ only in the test made on strcmp's answer.
    table.handlers[0x13] = [](ActionRunner& r) { compare(r, [](int c) { return c == 0; }); };
    table.handlers[0x29] = [](ActionRunner& r) { compare(r, [](int c) { return c < 0; }); };
    table.handlers[0x68] = [](ActionRunner& r) { compare(r, [](int c) { return c > 0; }); };
    table.handlers[0x21] = stringAdd;
    table.handlers[0x14] = stringLength;
    table.handlers[0x15] = stringExtract;
    table.handlers[0x32] = charToAscii;
    table.handlers[0x33] = asciiToChar;
    table.handlers[0x4B] = toStringAction;
}

} // namespace plume
