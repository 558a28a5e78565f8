#pragma once

#include <string>

namespace swf {

// The readable form's shorthands, expanded before a movie is compiled (SwfText.cpp):
//   define NAME [PARAM...]  ...  enddefine    lines kept under a name; in them "$PARAM" stands for an
//                                             argument of the use
//   use NAME [ARG...]                          the definition's lines with each "$PARAM" replaced
//   include FILE                               the lines of FILE, named relative to the folder given
// An argument is a word or a text in double quotes (which may hold blanks; the quotes are dropped). A
// definition may use others: they are expanded where it is used, at most 16 deep. Inside a definition
// "$" must begin a parameter's name ("$$" writes one "$"). Lines keep their order; the definitions
// themselves leave no line. On a bad line, false and `error` says which.
bool expandSwfMacros(const std::string& text, const std::string& folder, std::string* out,
                     std::string* error);

// A source file's text; false and `error` when it cannot be read.
bool readSwfSource(const std::string& path, std::string* text, std::string* error);

} // namespace swf
