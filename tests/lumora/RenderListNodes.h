#pragma once

#include "SceneTestNodes.h"

#include <string>
#include <vector>

namespace scenetest {

// A renderable node that registers the parts it is told to and notes each render in a log
// ("render name" or "render name part").
class ListNode : public TestNode {
public:
    struct Registration {
        Registration(uint32_t pass, void* renderData = nullptr) : pass(pass), renderData(renderData) {}

        uint32_t pass;
        void* renderData;
        boost::intrusive_ptr<video::CMaterial> material;
        int32_t layer = scene::INodeRegisterer::kNodeLayer;
        const float* sortPosition = nullptr;
    };

    ListNode(std::string name, std::vector<std::string>& log, uint32_t pass)
        : TestNode(0, lumora::core::aabbox3df(-1, -1, -1, 1, 1, 1), true), log(log) {
        setName(name);
        registrations.push_back({pass});
    }

    bool registerPart(uint32_t part) override {
        for (const Registration& r : registrations)
            answers.push_back(getSceneManager()->getRegisterer()->registerNodeForRendering(
                this, part, r.material, r.renderData, r.pass, r.sortPosition, r.layer));
        return true;
    }
    void render(uint32_t part) override {
        log.push_back(std::string("render ") + getName() + (part ? " " + std::to_string(part) : ""));
    }

    std::vector<std::string>& log;
    std::vector<Registration> registrations;
    std::vector<bool> answers;
};

inline void* renderData(uintptr_t value) {
    return reinterpret_cast<void*>(value);
}

} // namespace scenetest
