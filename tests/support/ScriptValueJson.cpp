/*
 * Turns a script value into indented text by recursion. The function write picks the form by type,
 * writeObject gathers the elements of an array or the members of an object, and writeList lays
 * them out and calls write for each one a level deeper. These three append to one shared output
 * string.
 */
#include "support/ScriptValueJson.h"

#include "plume/ASValue.h"
#include "plume/base/String.h"
#include "plume/script/ASArray.h"
#include "plume/script/ASObject.h"
#include "plume/script/ClassIds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace testsupport {
namespace {

// Bounds the recursion, so that an object that refers back to itself still comes to an end.
constexpr int kDeepest = 32;

std::string quoted(const std::string& text) {
    std::string out = "\"";
    // Read as unsigned, since bytes of UTF-8 text from 0x80 up could otherwise be negative, count
    // as below 0x20 and be escaped.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", c);
            out += escaped;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

std::string number(double value) {
    // JSON has no number for this, so it is written as a string.
    if (std::isnan(value)) return "\"NaN\"";
    char text[32];
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written as 0.3, and a whole
    // 3.0 as 3.
    std::snprintf(text, sizeof(text), "%.15g", value);
    return text;
}

void write(const plume::ASValue& value, int depth, std::string& out);

void writeList(const std::vector<std::pair<std::string, plume::ASValue>>& members, bool named, int depth,
               std::string& out) {
    const char open = named ? '{' : '[';
    const char close = named ? '}' : ']';
    if (members.empty()) {
        out += open;
        out += close;
        return;
    }
    // Members stand one level further in than the brackets: at depth 1 they get four blanks and
    // the closing bracket two.
    const std::string indent(size_t(depth + 1) * 2, ' ');
    out += open;
    out += '\n';
    for (size_t i = 0; i < members.size(); ++i) {
        out += indent;
        if (named) out += quoted(members[i].first) + ": ";
        write(members[i].second, depth + 1, out);
        out += i + 1 < members.size() ? ",\n" : "\n";
    }
    out += std::string(size_t(depth) * 2, ' ');
    out += close;
}

void writeObject(plume::ASObject& object, int depth, std::string& out) {
    std::vector<std::pair<std::string, plume::ASValue>> members;
    if (object.is(plume::CLASS_ARRAY)) {
        auto& elements = static_cast<plume::ASArray&>(object).elements();
        for (int i = 0; i < elements.size(); ++i)
            members.emplace_back(std::string(), elements[i]);
        // Elements were gathered with empty names, which writeList ignores when named is false.
        writeList(members, false, depth, out);
        return;
    }
    plume::array<plume::ASValue> names;
    object.enumerate(&names);
    for (int i = 0; i < names.size(); ++i) {
        plume::ASValue member;
        object.getMember(names[i], &member);
        members.emplace_back(names[i].toString(), member);
    }
    std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    writeList(members, true, depth, out);
}

void write(const plume::ASValue& value, int depth, std::string& out) {
    // The outermost value has depth 0, so a value at depth 32 is still written and one at 33 is
    // replaced.
    if (depth > kDeepest) {
        out += "\"[deeper]\"";
        return;
    }
    switch (value.getType()) {
    case plume::ASValue::UNDEFINED:
        out += "undefined";
        return;
    case plume::ASValue::BOOLEAN:
        out += value.toBool() ? "true" : "false";
        return;
    case plume::ASValue::NUMBER:
        out += number(value.toNumber());
        return;
    case plume::ASValue::PERMANENT_STRING:
    case plume::ASValue::OWNED_STRING:
        out += quoted(value.toString());
        return;
    default:
        break;
    }
    // Asked before toObject, so that a function is not listed as an object with members.
    if (value.isFunction()) {
        out += "\"[function]\"";
        return;
    }
    plume::ASObject* object = value.toObject();
    if (!object) {
        out += "null";
        return;
    }
    writeObject(*object, depth, out);
}

} // namespace

std::string ScriptValueJson(const plume::ASValue& value) {
    std::string out;
    write(value, 0, out);
    return out + "\n";
}

} // namespace testsupport
