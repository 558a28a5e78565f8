#pragma once

#include "bdae/DatabaseWriter.h"

#include <istream>
#include <string>

namespace bdae {

// Reads a database from its readable form: one record per line, fields separated by blanks, numbers
// in the "C" locale, '#' starting a comment line.
//   version TEXT                  upaxis 0|1|2
//   image ID FILE                 effect ID
//   material ID EFFECT_INDEX      (-1 FILE #EFFECT_ID for an effect of another file)
//   camera ID perspective|orthographic YFOV_OR_MAGY ASPECT ZNEAR ZFAR UPX UPY UPZ DIRX DIRY DIRZ [#TARGET]
//   light ID R G B A INTENSITY
//   scene ID NAME
//   node DEPTH ID NAME X Y Z      (depth 0: a node of the last scene; depth d: a child of the last
//                                  node of depth d - 1)
//   animation ID TARGET KIND [ENCODING]
// False with a message naming the line when the text is not in this form.
bool readDatabaseSource(std::istream& in, SDatabaseSource& source, std::string& error);

} // namespace bdae
