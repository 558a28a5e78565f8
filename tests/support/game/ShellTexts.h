#pragma once

#include "TestTexts.h"

#include <string>

namespace shelltest {

// Text files of the test's own for every language, written by the sample-data writer: each holds the
// alert title (0x50007) and the default button text (0x1009e) of its language, read through a
// localization service over them. The framework globals use their file system while it lives: make
// it after the application object, which takes the globals' file system for its own.
class ShellTexts {
public:
    ShellTexts();

    LocalizationService* service() const { return texts_.service(); }
    static std::string Title(int32_t language);
    static std::string Button(int32_t language);

private:
    gametest::TestTexts texts_;
};

} // namespace shelltest
