#pragma once
// The framebuffer holds the picture as the phone's portrait panel shows it; the player holds the phone
// turned by the engine's display orientation, a number of quarter turns (0 to 3). These turn between
// the panel and the picture as held, for a desktop window and for screenshots.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// The width and height of the panel's picture as held.
void heldSize(int turns, int width, int height, int& heldWidth, int& heldHeight);

// A position on the held picture, in the panel's units, becomes the position on the panel (of the
// given width and height) that shows it. Turn 1 answers (y, height - x), turn 3 (width - y, x).
void heldToPanel(int turns, float width, float height, float heldX, float heldY, float& x, float& y);

// The panel's picture (tightly packed RGBA rows, top row first) turned as the player holds it.
std::vector<uint8_t> turnToHeld(int turns, int width, int height, const std::vector<uint8_t>& rgba);

enum class RowOrder { TopFirst, BottomFirst };

// The panel's picture of 4-byte pixels in tightly packed rows in `panelRows` order (GL reads the bottom
// row first) turned as held into `held`, top row first, whose rows are `heldPitch` pixels apart. The
// bytes of a pixel stay as they are.
void turnPixels(int turns, int width, int height, const uint8_t* panel, RowOrder panelRows, uint8_t* held,
                size_t heldPitch);

// Turns the rows of a tightly packed RGBA picture upside down in place: GL's first row is the bottom
// one, a picture's the top one.
void flipRows(int width, int height, std::vector<uint8_t>& rgba);

} // namespace platform
