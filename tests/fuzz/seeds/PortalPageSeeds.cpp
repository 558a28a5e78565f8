// Seeds of the community portal's page readers: script replies, pages and pictures.
#include "SeedFolders.h"

#include "support/PngWriter.h"

namespace fuzzseeds {

// Covers what the page readers take in: "Name: value" lines, script variables inside HTML, a 4 by
// 3 picture and Base64 text. The array in page.html mixes a number and both quote styles, and
// "c,d" holds a comma that must not split it.
void writePortalPageSeeds(const SeedFolders& folders) {
    folders.seed("portal_pages", "settings.txt",
                 "Portrait: NO\r\nLandscape: YES\r\nIcon: https://h/i.png\r\n");
    folders.seed(
        "portal_pages", "page.html",
        "<html><title>Portal</title><script>var sUserName = \"ann\"; var ids = [3, 'b', \"c,d\"];</script>");
    folders.seed("portal_pages", "picture.png", testsupport::encodeSolidRgbPng(4, 3, 1, 2, 3));
    folders.seed("portal_pages", "base64.txt", "SGVsbG8=");
    // The array meets ';' where ',' or ']' is due.
    folders.regression("portal_pages", "broken-array.html", "var ids = [1;");
    folders.regression("portal_pages", "open-quote.html", "var sUserName = \"ann");
}

} // namespace fuzzseeds
