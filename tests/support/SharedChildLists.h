#pragma once

#include <string>

namespace testsupport {

// A model whose scene is a chain of the levels, each of two siblings "n<i>" and "t<i>" (the chain
// going on below "n<i>"), written by the model writer; then each "t<i>" is given the child list of its
// sibling. Building it makes 2^(levels + 1) - 1 nodes from a file of some kilobytes.
std::string sharedChildListModel(int levels);

} // namespace testsupport
