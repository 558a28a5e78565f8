#pragma once

#include "lumora/core/IReferenceCounted.h"

namespace lumora {

// Levels the engine uses: 0 traces of background tasks, 1 information, 2 warnings, 3 errors.
// Level 4 silences a logger; it is also what the printer reports when no logger is installed.
enum ELogLevel { ELL_TASK = 0, ELL_INFORMATION = 1, ELL_WARNING = 2, ELL_ERROR = 3, ELL_NONE = 4 };

// The object a host installs to receive the engine's messages, formatted; what it keeps and where it
// writes is its own business.
class ILogger : public virtual IReferenceCounted {
public:
    virtual int getLogLevel() const = 0;
    virtual void setLogLevel(int level) = 0;
    virtual void log(const char* text, int level) = 0;
    virtual void log(const char* text, const char* hint, int level) = 0;
};

} // namespace lumora
