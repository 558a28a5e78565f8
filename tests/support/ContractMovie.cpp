/*
 * Turns a flat table of clips into the text of a movie and compiles that to SWF bytes.
 * contractMovieText first grows a tree of nodes from the dotted paths, then Writer walks it depth
 * first, appending definitions to one text and giving each node its id. The root's clips are
 * placed after all definitions, followed by the script that creates the recording arrays and the
 * root's own methods. Methods at every level come from recorder(), which writes them as script
 * text.
 */
#include "support/ContractMovie.h"

#include "swf/SwfWriter.h"

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace testsupport {

namespace {

constexpr char kUnnamed[] = "*";
constexpr int kShapeDepth = 1;
constexpr int kFirstChildDepth = 2;
constexpr int kFieldTextHeight = 12; // pixels

// The clip starts out bare and is filled in when the table reaches its own path; children hang on
// the node, so they survive that assignment.
struct Node {
    std::string name;
    ContractClip clip;
    std::vector<std::unique_ptr<Node>> children;
    int id = 0;
};

// The match is by name alone, so a second "*" under the same parent also finds the first one's
// node.
Node* child(Node* parent, const std::string& name) {
    // Later paths reuse the clips that earlier ones made.
    for (auto& existing : parent->children)
        if (existing->name == name) return existing.get();
    parent->children.push_back(std::make_unique<Node>());
    parent->children.back()->name = name;
    return parent->children.back().get();
}

// A method that appends its call's text to _global.calls; the arguments are written as the script's
// own string conversion gives them, an empty string as "" (so that a call with one empty argument
// reads apart from a call with none), and kept as they came in _global.callArguments. Labels carry a
// number of their own: one script holds many methods.
std::string recorder(const std::string& path, const std::string& method) {
    // The count runs on across movies, so building the same methods twice gives texts that differ
    // in their labels.
    static int serial = 0;
    const std::string n = std::to_string(++serial);
    std::ostringstream out;
    // The name pushed here waits on the stack for the closing setvariable, which stores the
    // function under it. Inside, register 1 holds the arguments, 2 the text so far and 3 the
    // index. For hud.show(5, "") the text grows from "hud.show(" by 5, then by the separator,
    // which index 0 skips, then by a pair of quotes, and ends with the bracket.
    out << "push \"" << method << "\"\n"
        << "function2 () regs=4 flags=preloadArguments {\n"
        << "push \"" << (path.empty() ? method : path + "." + method) << "(\"; storeregister 2; pop\n"
        << "push 0; storeregister 3; pop\n"
        << "next" << n << ": push r:3; push r:1; push \"length\"; getmember; less2; not; if done" << n << "\n"
        << "push r:3, 0; greater; not; if first" << n << "\n"
        << "push r:2, \", \"; add2; storeregister 2; pop\n"
        << "first" << n << ": push r:2; push r:1; push r:3; getmember\n"
        << "pushduplicate; push \"\"; strictequals; not; if written" << n << "; pop; push \"\\\"\\\"\"\n"
        << "written" << n << ": add2; storeregister 2; pop\n"
        << "push r:3; increment; storeregister 3; pop\n"
        << "jump next" << n << "\n"
        << "done" << n << ": push r:2, \")\"; add2\n"
        << "push 1; push \"_global\"; getvariable; push \"calls\"; getmember; push \"push\"; callmethod; "
           "pop\n"
        << "push r:1, 1; push \"_global\"; getvariable; push \"callArguments\"; getmember; push \"push\"; "
           "callmethod; pop\n"
        << "}\n"
        << "setvariable\n";
    return out.str();
}

class Writer {
public:
    std::string text;

    void define(Node& node) {
        // Children come first because a sprite cannot hold definitions, and placeChildren needs
        // the ids they are given here.
        for (auto& c : node.children)
            define(*c);
        const ContractClip& clip = node.clip;
        if (clip.field) {
            node.id = nextId_++;
            text += "edittext " + std::to_string(node.id) + " -1 " + std::to_string(kFieldTextHeight) +
                    " 0 0 " + std::to_string(clip.width) + " " + std::to_string(clip.height) +
                    " 000000FF - - " + clip.text + "\n";
            return;
        }
        int shape = 0;
        if (clip.width > 0 && clip.height > 0) {
            shape = nextId_++;
            text += "rect 2 " + std::to_string(shape) + " 0 0 " + std::to_string(clip.width) + " " +
                    std::to_string(clip.height) + " " + clip.colour + "\n";
        }
        node.id = nextId_++;
        // Two labels with frames = 5 give five frames, the first two labelled; no labels and
        // frames = 0 still give one.
        const size_t frames = std::max<size_t>({clip.labels.size(), size_t(clip.frames), 1});
        // A lone unlabelled frame has nowhere to advance to, so it gets no stop.
        const bool stops = frames > 1 || !clip.labels.empty();
        text += "sprite " + std::to_string(node.id) + " " + std::to_string(frames) + "\n";
        if (shape) text += "place " + std::to_string(kShapeDepth) + " " + std::to_string(shape) + "\n";
        placeChildren(node);
        // The script stands before the first showframe, so it belongs to the first frame.
        if (!clip.methods.empty() || stops) {
            text += "actions\n";
            for (const std::string& method : clip.methods)
                text += recorder(clip.path, method);
            if (stops) text += "stop\n";
            text += "endactions\n";
        }
        for (size_t i = 0; i < frames; ++i) {
            if (i < clip.labels.size()) text += "label " + clip.labels[i] + "\n";
            text += "showframe\n";
        }
        text += "endsprite\n";
    }

    void placeChildren(const Node& node) {
        // Depths start above the rectangle's and rise in table order, so later siblings cover
        // earlier ones.
        int depth = kFirstChildDepth;
        for (const auto& c : node.children) {
            text += "place " + std::to_string(depth++) + " " + std::to_string(c->id) + " " +
                    std::to_string(c->clip.x) + " " + std::to_string(c->clip.y);
            if (c->name != kUnnamed) text += " name=" + c->name;
            text += "\n";
        }
    }

private:
    int nextId_ = 1;
};

} // namespace

std::string contractMovieText(const std::vector<ContractClip>& clips, int width, int height) {
    Node root;
    std::string rootMethods;
    for (const ContractClip& clip : clips) {
        // Only the methods of an empty path are used; its other fields have no effect.
        if (clip.path.empty()) {
            for (const std::string& method : clip.methods)
                rootMethods += recorder("", method);
            continue;
        }
        Node* node = &root;
        std::istringstream segments(clip.path);
        std::string segment;
        while (std::getline(segments, segment, '.'))
            node = child(node, segment);
        // Replaces the whole clip, so the last entry for a path wins, and a parent may be listed
        // after its children.
        node->clip = clip;
    }
    Writer writer;
    writer.text =
        "movie version=8 width=" + std::to_string(width) + " height=" + std::to_string(height) + "\n";
    for (auto& c : root.children)
        writer.define(*c);
    writer.placeChildren(root);
    // The arrays are made before the root's methods are defined; the methods look them up at each
    // call, so a script that replaces an array gets later calls in the new one.
    writer.text += "actions\npush \"_global\"; getvariable; push \"calls\"; push 0; initarray; setmember\n"
                   "push \"_global\"; getvariable; push \"callArguments\"; push 0; initarray; setmember\n" +
                   rootMethods + "endactions\n";
    writer.text += "showframe\nend\n";
    return writer.text;
}

std::string contractMovie(const std::vector<ContractClip>& clips, int width, int height) {
    std::string swf, error;
    // A text that does not compile surfaces as an exception carrying the compiler's message, never
    // as empty bytes.
    if (!swf::compileSwfText(contractMovieText(clips, width, height), &swf, &error))
        throw std::runtime_error("contract movie: " + error);
    return swf;
}

} // namespace testsupport
