#pragma once

namespace testsupport {

// A TCP socket listening on 127.0.0.1 at a port of the system's choice, which goes into port; -1,
// with nothing left open, when the system refuses one.
int ListenOnLoopback(int backlog, int& port);

} // namespace testsupport
