#pragma once

#include "core/ids/Guid.h"

#include <cstddef>
#include <string>

class EntityTemplate;

// The description of a template file: its "name", "type" and "guid" from the "description"
// element under the root, read once per path (a description without a name is read again). An
// unreadable file or one without the element has none.
struct TemplateInfo {
    explicit TemplateInfo(const std::string& path);

    // Keeps the template made from the file (not owned) and names it after this file's guid. The caller's
    // template type is complete where it calls, so the core needs no header of the template classes.
    template <typename Template> void SetTemplate(Template* created) {
        templateObject = created;
        if (created) created->SetName(guid.GetText());
    }
    void SetTemplate(std::nullptr_t) { templateObject = nullptr; }

    EntityTemplate* templateObject = nullptr;
    std::string name;
    Guid guid;
    std::string type;
    bool described = false; // the file has a "description" element
};
