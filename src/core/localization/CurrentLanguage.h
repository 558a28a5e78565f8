#pragma once

#include <cstdint>
#include <string>

// The language of the Game's options record: its index, its two-letter code and its file code.
int32_t GetCurrentLanguage();
std::string GetCurrentLanguageCode();
std::string GetCurrentLanguageFileCode();
