#pragma once

#include <string>
#include <vector>

// The game's scene factory: the shader programs it builds leave out every registered define text.
class GameColladaFactory {
public:
    static void AddNameFilter(const std::string& text);
    static const std::vector<std::string>& GetNameFilters();
    // Removes every registered text from the vertex defines, then from the fragment defines, in
    // registration order; a text that begins another registered one goes after it, so that no tail of
    // the longer define stays behind.
    static void FilterNames(std::string& vertexDefines, std::string& fragmentDefines);
};
