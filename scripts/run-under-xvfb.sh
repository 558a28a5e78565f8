#!/usr/bin/env bash
# Runs a test program in a window on a virtual X server. Where xvfb-run is missing the tests are
# skipped (status 77) with a message; scripts/setup.sh installs it.
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not found: skipping $(basename "$1") (scripts/setup.sh installs xvfb)"
  exit 77
fi
# -noreset: the server resets when its last client leaves, and a test that opens its window during the
# reset finds no server.
exec env -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"
