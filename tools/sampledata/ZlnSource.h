#pragma once

#include <string>

namespace sampledata {

// Reads a readable description of native music (tab-separated lines: the bank entry, the format,
// segments of tones, cues, states, rules, transitions, playlists, groups and elements) and writes the
// file. False with a message for an unreadable description or a line with a bad field.
bool WriteZlnFromSource(const std::string& path, std::string& entryName, std::string& bytes,
                        std::string& error);

} // namespace sampledata
