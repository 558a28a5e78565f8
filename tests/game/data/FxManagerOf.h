#pragma once

#include "game/data/FxManager.h"
#include "game/data/templates/FxTemplate.h"

#include <initializer_list>
#include <memory>
#include <string>

namespace gametest {

// An FX manager holding one template of the type per name, each loaded from the one info file.
inline std::shared_ptr<FxManager> fxManagerOf(const std::string& type, const char* infoPath,
                                              std::initializer_list<const char*> names) {
    auto fxManager = std::make_shared<FxManager>("FxManager");
    for (const char* name : names) {
        const auto fx = FxTemplate::Create(type);
        fx->SetName(name);
        fx->Load(infoPath);
        fxManager->templates[name] = fx;
    }
    return fxManager;
}

} // namespace gametest
