#include "support/ContractMovie.h"

#include "swf/SwfWriter.h"

#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace testsupport {

namespace {

constexpr char kUnnamed[] = "*";
constexpr int kShapeDepth = 1;
constexpr int kFirstChildDepth = 2;

struct Node {
    std::string name;
    ContractClip clip;
    std::vector<std::unique_ptr<Node>> children;
    int id = 0;
};

Node* child(Node* parent, const std::string& name) {
    // Later paths reuse the clips that earlier ones made.
    for (auto& existing : parent->children)
        if (existing->name == name) return existing.get();
    parent->children.push_back(std::make_unique<Node>());
    parent->children.back()->name = name;
    return parent->children.back().get();
}

std::string recorder(const std::string& path, const std::string& method) {
    std::ostringstream out;
    out << "push \"" << method << "\"\n"
        << "function2 () regs=2 flags=preloadArguments {\n"
        << "push \"" << path << "." << method << "(\"\n"
        << "push \", \"; push 1; push r:1; push \"join\"; callmethod\n"
        << "add2; push \")\"; add2\n"
        << "push 1; push \"_global\"; getvariable; push \"calls\"; getmember; push \"push\"; callmethod; "
           "pop\n"
        << "}\n"
        << "setvariable\n";
    return out.str();
}

class Writer {
public:
    std::string text;

    void define(Node& node) {
        for (auto& c : node.children)
            define(*c);
        const ContractClip& clip = node.clip;
        int shape = 0;
        if (clip.width > 0 && clip.height > 0) {
            shape = nextId_++;
            text += "rect 2 " + std::to_string(shape) + " 0 0 " + std::to_string(clip.width) + " " +
                    std::to_string(clip.height) + " " + clip.colour + "\n";
        }
        node.id = nextId_++;
        const size_t frames = clip.labels.empty() ? 1 : clip.labels.size();
        text += "sprite " + std::to_string(node.id) + " " + std::to_string(frames) + "\n";
        if (shape) text += "place " + std::to_string(kShapeDepth) + " " + std::to_string(shape) + "\n";
        placeChildren(node);
        if (!clip.methods.empty() || !clip.labels.empty()) {
            text += "actions\n";
            for (const std::string& method : clip.methods)
                text += recorder(clip.path, method);
            if (!clip.labels.empty()) text += "stop\n";
            text += "endactions\n";
        }
        for (size_t i = 0; i < frames; ++i) {
            if (!clip.labels.empty()) text += "label " + clip.labels[i] + "\n";
            text += "showframe\n";
        }
        text += "endsprite\n";
    }

    void placeChildren(const Node& node) {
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
    for (const ContractClip& clip : clips) {
        Node* node = &root;
        std::istringstream segments(clip.path);
        std::string segment;
        while (std::getline(segments, segment, '.'))
            node = child(node, segment);
        node->clip = clip;
    }
    Writer writer;
    writer.text =
        "movie version=8 width=" + std::to_string(width) + " height=" + std::to_string(height) + "\n";
    for (auto& c : root.children)
        writer.define(*c);
    writer.placeChildren(root);
    writer.text +=
        "actions\npush \"_global\"; getvariable; push \"calls\"; push 0; initarray; setmember\nendactions\n";
    writer.text += "showframe\nend\n";
    return writer.text;
}

std::string contractMovie(const std::vector<ContractClip>& clips, int width, int height) {
    std::string swf, error;
    if (!swf::compileSwfText(contractMovieText(clips, width, height), &swf, &error))
        throw std::runtime_error("contract movie: " + error);
    return swf;
}

} // namespace testsupport
