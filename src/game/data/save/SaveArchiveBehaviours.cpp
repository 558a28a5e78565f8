// SaveArchive, part: characters' behaviours, stored by reference.
#include "engine/save/SaveArchive.h"
#include "game/behaviors/CharacterComponent.h"
#include "twf/log/Log.h"

SaveArchive& SaveArchive::WriteBehaviour(const CharacterComponent* behaviour) {
    return WriteObject(behaviour);
}

// Resetting first means that each failing path leaves the caller with null.
SaveArchive& SaveArchive::ReadBehaviour(boost::intrusive_ptr<CharacterComponent>& behaviour) {
    behaviour.reset();
    // If the table is larger after the read, the object was created by it. An object known before
    // may have other holders and is not deleted.
    const size_t known = objectsRead_.size();
    SaveableObject* object = nullptr;
    ReadObject(object);
    if (!object) return *this;
    auto* component = dynamic_cast<CharacterComponent*>(object);
    if (component && !readError_) {
        behaviour = component;
        return *this;
    }
    if (!component)
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "Save: %s is no behaviour, skipped",
                  object->GetClassName());
    // The table entries are nulled before the delete so that none keeps a dangling pointer.
    if (objectsRead_.size() > known) {
        // Made by this read alone: nothing else holds it.
        for (auto& entry : objectsRead_)
            if (entry.second == object) entry.second = nullptr;
        delete object;
    }
    return *this;
}
