#pragma once

#include "engine/objects/NamedObject.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

// The common base of the templates read from "info.xml" files: the kind, the enabled flag, the model
// path and the sound-event names by animation-event key. The name is the template's guid: a random one
// until the template registry sets the one its file declares.
class EntityTemplate : public NamedObject {
public:
    using SoundNames = std::map<int32_t, std::string>;

    explicit EntityTemplate(std::string type = std::string()) : type_(std::move(type)) {}

    const std::string& GetType() const { return type_; }
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    const std::string& GetModelPath() const { return modelPath_; }
    // The folder of an info.xml path: the part before its last "info.xml", the whole path when it names
    // none.
    static std::string InfoFolder(const std::string& infoPath);
    void SetModelPath(const std::string& path) { modelPath_ = path; }

    const SoundNames& GetSoundNames() const { return soundNames_; }
    // The name stored for the key, empty when none.
    std::string GetSoundName(int32_t key) const;
    // The first name added for a key stays.
    void AddSoundName(int32_t key, const std::string& name) { soundNames_.emplace(key, name); }

private:
    std::string type_;
    bool enabled_ = true;
    std::string modelPath_;
    SoundNames soundNames_;
};
