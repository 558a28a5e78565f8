#pragma once

#include "engine/scene/BufferPolicyColladaFactory.h"

#include <string>
#include <vector>

// The base of the game's filtering factories: buffers kept in client memory, game roots, and shader
// programs that leave out every registered define text.
class GameColladaFactory
    : public BufferPolicyColladaFactory<lumora::video::EBU_NONE, lumora::video::EBU_DYNAMIC> {
public:
    int32_t getModularSkinBufferFlag(const lumora::collada::CColladaDatabase&,
                                     const lumora::collada::SResRecord&) override;
    // The pass's defines without the registered texts.
    void getShaderDefines(const lumora::collada::CColladaDatabase& database,
                          const lumora::collada::SResRecord& effect,
                          const lumora::collada::SResRecord& technique,
                          const lumora::collada::SResRecord& pass, std::string& vertexDefines,
                          std::string& fragmentDefines) override;

    // An empty text is not registered.
    static void AddNameFilter(const std::string& text);
    static const std::vector<std::string>& GetNameFilters();
    // Forgets every registered text: the list lives as long as the process.
    static void ClearNameFilters();
    // Removes every registered text from the vertex defines, then from the fragment defines, in
    // registration order; a text that begins another registered one goes after it, so that no tail of
    // the longer define stays behind.
    static void FilterNames(std::string& vertexDefines, std::string& fragmentDefines);
};
