#pragma once

#include <string>
#include <vector>

namespace testsupport {

// One clip of a contract movie: where it sits in the tree, its frame labels, the methods that record
// their calls, and a filled rectangle that makes it hit-testable.
struct ContractClip {
    std::string path;                 // dotted names from the root; a "*" segment is an unnamed clip; the
                                      // empty path gives the root clip its methods
    std::vector<std::string> labels;  // one frame each; the clip stops on the first
    int frames = 0;                   // at least this many frames, the labelled ones first
    std::vector<std::string> methods; // each appends "path.method(arguments joined by ", ")" (the root's
                                      // "method(...)") to _global.calls, and its arguments to
                                      // _global.callArguments
    int x = 0, y = 0;                 // in the parent, pixels
    int width = 0, height = 0;        // the rectangle from the clip's origin; none when 0
    std::string colour = "808080FF";
    bool field = false; // a dynamic text field instead of a clip (labels, methods, children
                        // unused); the rectangle gives its bounds
    std::string text;   // the field's first text
};

// A bare clip of the path with frame labels.
inline ContractClip contractClip(const std::string& path, std::vector<std::string> labels = {}) {
    ContractClip made;
    made.path = path;
    made.labels = std::move(labels);
    return made;
}

// A dynamic text field of the path holding a text.
inline ContractClip contractField(const std::string& path, const std::string& text = {}) {
    ContractClip made;
    made.path = path;
    made.field = true;
    made.text = text;
    made.width = 100;
    made.height = 20;
    return made;
}

// A movie of the clips (parents that the table does not list are made bare) in make_swf's readable form;
// the root starts _global.calls as an empty array.
std::string contractMovieText(const std::vector<ContractClip>& clips, int width = 480, int height = 320);
// The same movie's bytes.
std::string contractMovie(const std::vector<ContractClip>& clips, int width = 480, int height = 320);

} // namespace testsupport
