#pragma once

#include "lumora/core/IReferenceCounted.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace lumora {
namespace collada {

// A handle on a loaded scene database. Nodes made from the database keep a copy, so the records they
// point into stay loaded while the node lives.
class CColladaDatabase {
public:
    CColladaDatabase() = default;
    // The up axis is the scene's: 0 X, 1 Y, 2 Z.
    CColladaDatabase(const boost::intrusive_ptr<IReferenceCounted>& resource, uint32_t upAxis)
        : resource_(resource), upAxis_(upAxis) {}

    IReferenceCounted* getResource() const { return resource_.get(); }
    uint32_t getUpAxis() const { return upAxis_; }

private:
    boost::intrusive_ptr<IReferenceCounted> resource_;
    uint32_t upAxis_ = 1;
};

} // namespace collada
} // namespace lumora
