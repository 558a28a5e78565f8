// One generated 5 MB scene-like document parsed by the engine's wide and narrow readers and by pugixml.
// Each run loads the text from memory, visits every node and reads every element's name and every
// attribute's name and value, as the scene and attribute loaders do.
#include "lumora/io/MemoryReadFile.h"
#include "lumora/xml/XMLReader.h"

#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

namespace {

// A lower bound: document() adds whole nodes until it has reached 5,242,880 bytes, so the text
// ends slightly above it.
constexpr size_t kDocumentBytes = 5 * 1024 * 1024;

// The values follow from the index, so the text is the same in every run. Node 40 gets the
// position "40.250000, 3.500000, -7.125000" (40 % 37 is 3, 40 % 11 is 7), the rotation 280,
// Visible "false" and the user data "&lt;1&gt;". The entities give the parsers something to
// decode. snprintf cuts at 1023 characters, so a longer template needs a larger buffer, or the
// closing tags are lost.
std::string node(int index) {
    char buffer[1024];
    std::snprintf(buffer, sizeof(buffer),
                  "  <node type=\"mesh\" name=\"node_%d\" id=\"%d\">\n"
                  "    <attributes>\n"
                  "      <vector3d name=\"Position\" value=\"%d.250000, %d.500000, -%d.125000\" />\n"
                  "      <vector3d name=\"Rotation\" value=\"0.000000, %d.000000, 0.000000\"/>\n"
                  "      <string name=\"Name\" value=\"rock &amp; stone %d\" />\n"
                  "      <int name=\"Id\" value=\"%d\" />\n"
                  "      <bool name=\"Visible\" value=\"%s\" />\n"
                  "    </attributes>\n"
                  "    <!-- placed by hand -->\n"
                  "    <userData>free text about node %d &lt;%d&gt;</userData>\n"
                  "  </node>\n",
                  index, index, index % 100, index % 37, index % 11, (index * 7) % 360, index, index,
                  index % 2 ? "true" : "false", index, index % 13);
    return buffer;
}

// Built on the first call and kept. The benchmarks call it before their loops, so generating the
// text is never timed, and they all parse the same bytes.
const std::string& document() {
    static const std::string text = [] {
        std::string made = "<?xml version=\"1.0\"?>\n<scene>\n";
        for (int i = 0; made.size() < kDocumentBytes; ++i)
            made += node(i);
        return made + "</scene>\n";
    }();
    return text;
}

// The two overloads let visitEveryNode serve readers of either character type.
size_t length(const char* text) {
    return std::strlen(text);
}

size_t length(const wchar_t* text) {
    return std::wcslen(text);
}

// The sum of the lengths makes each string be read to its end and gives the caller a result to
// keep, so the work cannot be optimised away.
template <class Reader> size_t visitEveryNode(Reader& reader) {
    size_t characters = 0;
    while (reader.read()) {
        characters += length(reader.getNodeName());
        if (reader.getNodeType() != lumora::io::XML_NODE_ELEMENT) continue;
        for (int i = 0; i < reader.getAttributeCount(); ++i)
            characters += length(reader.getAttributeName(i)) + length(reader.getAttributeValue(i));
    }
    return characters;
}

// File and reader are made anew in each iteration, so their construction and destruction are timed
// too. The reader is declared after the file and is therefore destroyed before it.
template <class Create> void parseWithEngineReader(benchmark::State& state, Create create) {
    const std::string& text = document();
    for (auto _ : state) {
        lumora::io::ReadFilePtr file = lumora::io::createMemoryReadFile(
            text.data(), static_cast<int32_t>(text.size()), "scene.xml", false);
        auto reader = create(file.get());
        benchmark::DoNotOptimize(visitEveryNode(*reader));
    }
    // Counted in bytes of the source text for the wide reader too, so the rates compare directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void WideReader(benchmark::State& state) {
    parseWithEngineReader(state, &lumora::io::createWideXMLReader);
}
BENCHMARK(WideReader)->Unit(benchmark::kMillisecond);

void NarrowReader(benchmark::State& state) {
    parseWithEngineReader(state, &lumora::io::createNarrowXMLReader);
}
BENCHMARK(NarrowReader)->Unit(benchmark::kMillisecond);

// Walks the tree depth first without recursion. The root itself is not counted, and an empty tree
// gives 0.
size_t visitTree(const pugi::xml_node& root) {
    size_t characters = 0;
    for (pugi::xml_node node = root.first_child(); node;) {
        characters += length(node.type() == pugi::node_element ? node.name() : node.value());
        for (pugi::xml_attribute attribute : node.attributes())
            characters += length(attribute.name()) + length(attribute.value());
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        // Climbs from a leaf to the nearest ancestor with a next sibling. From the text in
        // userData it goes up through userData to its node element, then on to the next one; after
        // the last node it passes scene, reaches the root and ends the walk.
        while (node && !node.next_sibling() && node != root)
            node = node.parent();
        if (!node || node == root) break;
        node = node.next_sibling();
    }
    return characters;
}

void Pugixml(benchmark::State& state) {
    const std::string& text = document();
    for (auto _ : state) {
        pugi::xml_document parsed;
        // load_buffer leaves the shared text unchanged, so each iteration can parse it again.
        // parse_default drops comments; the added flag keeps them as nodes for the visit.
        parsed.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_comments);
        benchmark::DoNotOptimize(visitTree(parsed));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(Pugixml)->Unit(benchmark::kMillisecond);

} // namespace
