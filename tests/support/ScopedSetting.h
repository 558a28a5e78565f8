#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace testsupport {

// A setting (an environment entry) given a value for the object's life; the value it had before, or
// its absence, comes back afterwards.
class ScopedSetting {
public:
    ScopedSetting(const char* name, const std::string& value) : name_(name) {
        if (const char* before = std::getenv(name)) before_ = before;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedSetting() {
        if (before_)
            setenv(name_, before_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedSetting(const ScopedSetting&) = delete;
    ScopedSetting& operator=(const ScopedSetting&) = delete;

private:
    const char* name_;
    std::optional<std::string> before_;
};

} // namespace testsupport
