/*
 * Collects console output in one string shared by all captures, since the sink is a plain
 * function; a new capture empties it, so copy text() before starting another.
 */
#include "support/ConsoleCapture.h"

#include "twf/text/Console.h"

namespace testsupport {
namespace {

std::string captured;

void keep(const char* piece) {
    captured += piece;
}

} // namespace

ConsoleCapture::ConsoleCapture() : wasOn_(twf::isConsoleOutputOn()) {
    captured.clear();
    twf::setConsoleSink(&keep);
    twf::setConsoleOutput(true);
}

ConsoleCapture::~ConsoleCapture() {
    twf::setConsoleOutput(wasOn_);
    twf::setConsoleSink(nullptr);
}

const std::string& ConsoleCapture::text() const {
    return captured;
}

} // namespace testsupport
