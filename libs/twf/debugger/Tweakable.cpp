/*
 * Builds a tree of named groups around one cursor, current_, which starts at the root: beginGroup
 * moves it into a new child, endGroup moves it back, and registrations and texts apply to the
 * group it points at.
 */
#include "twf/debugger/Tweakable.h"

namespace twf {
namespace debugger {

Tweakable::Tweakable() : current_(&root_) {}

Tweakable::~Tweakable() = default;

void Tweakable::addParameter(const char* name, Kind kind, void* address) {
    // Tested before the assignment below, which creates the entry and would make every name look
    // known.
    if (current_->mappings.find(name) == current_->mappings.end()) current_->names.emplace_back(name);
    current_->mappings[name] = Mapping{kind, address, std::string(), std::string()};
}

void Tweakable::setParameterInfo(const char* name, const char* range, const char* description) {
    const auto found = current_->mappings.find(name);
    if (found == current_->mappings.end()) return;
    found->second.range = range ? range : "";
    found->second.description = description ? description : "";
}

void Tweakable::beginGroup(const char* name) {
    // Heap-allocated so that current_ and the parent pointers stay valid when the subgroups vector
    // grows.
    auto group = std::make_unique<Group>();
    group->name = name;
    group->parent = current_;
    current_->subgroups.push_back(std::move(group));
    current_ = current_->subgroups.back().get();
}

void Tweakable::endGroup() {
    if (current_->parent) current_ = current_->parent;
}

} // namespace debugger
} // namespace twf
