#pragma once

namespace plume {

// Lets clips of ActionScript 3 movies run their entry script, bind their class and get enterFrame.
void installAS3Movies();
// The DoABC tag loaders; a second call changes nothing.
void registerAS3Loaders();

} // namespace plume
