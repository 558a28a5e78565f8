#pragma once

#include "core/ids/Guid.h"

// The common base of the templates read from "info.xml" files. A new template draws a random guid;
// the template registry replaces it with the guid its file declares.
class EntityTemplate {
public:
    EntityTemplate();
    virtual ~EntityTemplate() = default;

    const Guid& GetGuid() const { return guid_; }
    void SetGuid(const Guid& guid) { guid_ = guid; }

private:
    Guid guid_;
};
