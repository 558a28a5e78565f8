#pragma once

#include "core/localization/LocalizationService.h"
#include "support/TempDir.h"
#include "twf/fs/Fs.h"

#include <boost/intrusive_ptr.hpp>

#include <string>

namespace shelltest {

// Text files of the test's own for every language, written by the sample-data writer: each holds the
// alert title (0x50007) and the default button text (0x1009e) of its language, read through a
// localization service over them. The framework globals use their file system while it lives: make
// it after the application object, which takes the globals' file system for its own.
class ShellTexts {
public:
    ShellTexts();
    ~ShellTexts();

    LocalizationService* service() const { return service_.get(); }
    static std::string Title(int32_t language);
    static std::string Button(int32_t language);

private:
    testsupport::TempDir dir_;
    twf::Fs fs_;
    twf::Fs* savedFs_ = nullptr;
    bool searchPathsWereOn_ = false;
    boost::intrusive_ptr<LocalizationService> service_;
};

} // namespace shelltest
