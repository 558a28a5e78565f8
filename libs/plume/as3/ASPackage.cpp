/*
 * Keeps a package's classes and functions in two tables by name, where a class hides a function of
 * the same name. Reading a class as a member may run its static initialiser, so a lookup can have
 * side effects. Marking walks both tables, so what is registered stays reachable through the
 * package.
 */
#include "plume/as3/ASPackage.h"

#include "plume/as3/ASClass.h"

#include <cstdio>

namespace plume {

namespace {
constexpr int kPackageTextSize = 256;
}

ASPackage::ASPackage(Player* player, const String& name) : ASObject(player), name_(name) {}

ASPackage::~ASPackage() = default;

bool ASPackage::is(int classId) const {
    return classId == kClassId || ASObject::is(classId);
}

const char* ASPackage::toString() {
    static char text[kPackageTextSize];
    std::snprintf(text, sizeof text, "[package %s]", name_.c_str());
    return text;
}

void ASPackage::registerClass(ASClass* klass) {
    // The class's own name is the key, so it must have its final name before it is registered.
    classes_.set(klass->getName(), klass);
    klass->setPackage(this);
}

ASClass* ASPackage::findClass(const String& name, bool initialise) {
    smart_ptr<ASClass> klass;
    if (!classes_.get(name, &klass)) return nullptr;
    // A class without an instance record is returned as it is, without initialisation.
    if (initialise && !klass->isInitialized() && klass->getInstanceRecord()) klass->staticInit();
    // The raw pointer outlives the local one because the table still holds its reference.
    return klass.get();
}

bool ASPackage::getMemberByName(const String& name, ASValue* out) {
    if (ASClass* klass = findClass(name, true)) {
        out->setObject(klass);
        return true;
    }
    return members_.get(name, out);
}

void ASPackage::markReferences(array<ASObject*>* pending) {
    ASObject::markReferences(pending);
    for (auto& entry : classes_)
        if (markReached(entry.value.get())) pending->push_back(entry.value.get());
    for (auto& entry : members_)
        if (ASObject* object = entry.value.toObject())
            if (markReached(object)) pending->push_back(object);
}

} // namespace plume
