#pragma once

#include "bdae/DatabaseWriter.h"

#include <istream>
#include <string>

namespace bdae {

// Reads a model's animation events from their readable form: a key a line, its time in milliseconds
// from the clip's start, then the names of the events it fires, the fields separated by tabs, the times
// increasing; '#' starts a comment line. False with a message naming the line when the text is not in
// this form.
bool readAnimationEvents(std::istream& in, SEventTableSource& events, std::string& error);

} // namespace bdae
