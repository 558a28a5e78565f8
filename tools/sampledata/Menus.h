#pragma once

#include <string>

namespace sampledata {

// The splash's plain colour (red, green, blue) and the placeholder's grey.
constexpr unsigned char kSplashColour[3] = {232, 96, 44};
constexpr unsigned char kPlaceholderGrey = 128;

// Writes each readable movie FOLDER/NAME.txt (make_swf's form) as OUT/NAME.swf, then the pictures the
// menus show: the loading splash "splash.tga" and the placeholder "SPACE_SAVER.tga". False with a
// message when a source does not compile or a file cannot be written.
bool WriteMenus(const std::string& folder, const std::string& out, std::string& error);

} // namespace sampledata
