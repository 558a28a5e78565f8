/*
 * Brings up the screen, the entry points and the driver in that order, stopping at the first that
 * fails.
 */
#include "HeadlessES2.h"

#include <gtest/gtest.h>

namespace testsupport {

void openES2Screen(std::unique_ptr<MesaScreen>& screen,
                   lumora::video::detail::CProgrammableGLFunctionPointerSet& functions,
                   boost::intrusive_ptr<OpenGLES2DriverDouble>& driver,
                   const lumora::core::dimension2d<int32_t>& size, const lumora::video::SColor& clear) {
    // An earlier driver is let go before the screen that came with it is replaced.
    driver = nullptr;
    screen.reset(new MesaScreen(size.Width, size.Height));
    if (!screen->ready()) {
        ADD_FAILURE() << "no headless ES 2.0 screen";
        return;
    }
    if (!lumora::video::detail::loadProgrammableGLFunctions(functions)) {
        ADD_FAILURE() << "the ES 2.0 entry points did not load";
        return;
    }
    // The driver stays in a local until its start succeeds, so a failed one is released here and
    // not handed out.
    boost::intrusive_ptr<OpenGLES2DriverDouble> started = new OpenGLES2DriverDouble(functions, size);
    if (!started->genericDriverInit(size)) {
        ADD_FAILURE() << "the ES 2.0 driver did not start";
        return;
    }
    started->setClearColor(clear);
    driver = started;
}

} // namespace testsupport
