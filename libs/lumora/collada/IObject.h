#pragma once

#include "lumora/collada/ColladaDatabase.h"
#include "lumora/core/IReferenceCounted.h"

namespace lumora {
namespace collada {

// Base of objects a scene database makes: an id (empty until set; the text usually lives in the
// database's image) and a copy of the database handle, which keeps that image loaded while the object
// lives.
class IObject : public virtual IReferenceCounted {
public:
    explicit IObject(const CColladaDatabase& database) : database_(database) {}

    const char* getId() const { return id_; }
    void setId(const char* id) { id_ = id ? id : ""; }
    const CColladaDatabase& getDatabase() const { return database_; }

private:
    const char* id_ = "";
    CColladaDatabase database_;
};

} // namespace collada
} // namespace lumora
