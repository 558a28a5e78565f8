#pragma once

#include <string>
#include <vector>

// The game's scene factory: the shader programs it builds leave out every registered define text.
class GameColladaFactory {
public:
    static void AddNameFilter(const std::string& text);
    static const std::vector<std::string>& GetNameFilters();
    // Removes every occurrence of every registered text.
    static std::string FilterDefines(std::string defines);
};
