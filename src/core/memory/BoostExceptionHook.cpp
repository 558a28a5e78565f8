// boost is built without exceptions (BOOST_NO_EXCEPTIONS) and calls these where it would throw. No
// caller is prepared to go on after a failed boost operation, so the text is logged and the program
// ends; callers that read outside data check it before it reaches boost.
#include "lumora/core/ILogger.h"
#include "lumora/core/Printer.h"
#include "twf/log/Log.h"

#include <boost/throw_exception.hpp>

#include <cstdlib>

namespace boost {

void throw_exception(const std::exception& exception) {
    lumora::os::Printer::logf(lumora::ELL_ERROR, "%s", exception.what());
    // The program runs without an engine logger: the reason must still reach someone.
    if (!lumora::os::Printer::getLogger())
        twf::logf(twf::kStandardError, twf::LogSeverity::Fatal, "%s\n", exception.what());
    std::abort();
}

void throw_exception(const std::exception& exception, const boost::source_location&) {
    throw_exception(exception);
}

} // namespace boost
