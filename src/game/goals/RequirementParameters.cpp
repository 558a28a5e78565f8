#include "game/goals/RequirementParameters.h"

#include "lumora/core/Printer.h"
#include "twf/log/Log.h"

#include <boost/lexical_cast.hpp>

namespace requirements {
namespace {

template <typename T> T Read(const std::string& text) {
    try {
        return boost::lexical_cast<T>(text);
    } catch (const boost::bad_lexical_cast& error) {
        twf::logf(lumora::os::kEngineLog, twf::LogSeverity::Error, "%s\n", error.what());
        return T();
    }
}

} // namespace

int32_t ReadInt(const std::string& text) {
    return Read<int32_t>(text);
}

bool ReadFlag(const std::string& text) {
    return Read<bool>(text);
}

} // namespace requirements
