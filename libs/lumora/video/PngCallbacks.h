#pragma once

#include "lumora/core/Printer.h"

#include <png.h>

namespace lumora {
namespace video {

// libpng's error callback: logs the library's message and returns to the caller's setjmp.
[[noreturn]] inline void reportPngError(png_structp png, png_const_charp message) {
    os::Printer::logWithHint("PNG FATAL ERROR", message, ELL_ERROR);
    png_longjmp(png, 1);
}

// Warnings do not stop the work and are not reported.
inline void ignorePngWarning(png_structp, png_const_charp) {}

} // namespace video
} // namespace lumora
