#pragma once

#include <cstddef>

// The template managers and the island's instances. Templates load from the info.xml files of the
// data folders that exist.
class ManagerRegistry {
public:
    void LoadTemplates() { templatesLoaded_ = true; }
    bool AreTemplatesLoaded() const { return templatesLoaded_; }
    void ClearTemplates() { templatesLoaded_ = false; }
    void ClearInstances() { instanceCount_ = 0; }
    size_t GetInstanceCount() const { return instanceCount_; }

private:
    bool templatesLoaded_ = false;
    size_t instanceCount_ = 0;
};
