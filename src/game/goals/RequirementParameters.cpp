#include "game/goals/RequirementParameters.h"

#include "lumora/core/Printer.h"
#include "twf/log/Log.h"

#include <boost/lexical_cast.hpp>

#include <typeinfo>

namespace requirements {
namespace {

// Boost is built without exceptions: the conversion is tried, and a failure logged as the throwing
// form would report it.
template <typename T> T Read(const std::string& text) {
    T value{};
    if (boost::conversion::try_lexical_convert(text, value)) return value;
    twf::logf(lumora::os::kEngineLog, twf::LogSeverity::Error, "%s\n",
              boost::bad_lexical_cast(typeid(std::string), typeid(T)).what());
    return T();
}

} // namespace

int32_t ReadInt(const std::string& text) {
    return Read<int32_t>(text);
}

bool ReadFlag(const std::string& text) {
    return Read<bool>(text);
}

} // namespace requirements
