#pragma once

#include <cstdint>

class TiXmlBase;

namespace ticpp {

// The reference record of a TinyXML object: how many holders keep it, and the object itself (null
// once TinyXML has destroyed it). A new record starts with the object's own reference.
struct RefRecord {
    explicit RefRecord(TiXmlBase* wrapped) : object(wrapped) {}
    int32_t count = 1;
    TiXmlBase* object;
};

// Root of the wrapper classes. Nothing in this layer throws or logs.
class Base {
public:
    virtual ~Base();
    virtual TiXmlBase* GetBasePointer() const = 0;

    // Wrappers alive in this process (every document's together); a diagnostic.
    static long LiveWrappers();

protected:
    Base();
    Base(const Base&);
    Base& operator=(const Base&) = default;
};

} // namespace ticpp
