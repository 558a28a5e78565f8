#pragma once

#include <cstdint>
#include <string>

// Helpers the portal's player client shares between its twins.
namespace twlive {

// Milliseconds on the main run loop's monotonic clock (which tests may replace); it does not wrap.
int64_t GetTimeMs();

// Field n (from 0) of the text split at the separator; two separators in a row delimit an empty
// field, a missing field is empty. CopyFieldAt also gives the field's first index, or -1 when the
// field is empty or missing.
std::string CopyField(const std::string& text, size_t n, char separator);
int32_t CopyFieldAt(const std::string& text, size_t n, char separator, std::string& field);

// The request encoding: six bits a character, least significant first, over "a"-"z", "A"-"Z",
// "0"-"9", "_" and "-"; every byte is taken unsigned. "abc" gives "Hj2y".
std::string String2Blob(const std::string& text);

// The leading decimal integer of a text (0 without one), cut to the 32-bit range.
int32_t DecimalValue(const std::string& text);

// The path prefixes of the resource folder (the bundle, then the twin's folder) and of Documents.
void SetPathPrefixes(const std::string& resourcePrefix, const std::string& documentsPrefix);
std::string GetResourcePath(const std::string& name);
std::string GetDocumentsPath(const std::string& name);

// The portal resource folder's prefix of a twin: the bundle's path, the folder and one more "/".
template <class Twin> std::string ResourcePrefix(const std::string& bundlePath) {
    return bundlePath + Twin::kResourceFolder + "/";
}

} // namespace twlive
