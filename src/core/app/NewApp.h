#pragma once

namespace twf {
class App;
}

// The game factory: creates the application object and applies the launch options in `argv`.
twf::App* NewApp(int argc, char** argv);
