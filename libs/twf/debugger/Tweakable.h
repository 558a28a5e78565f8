#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace twf {
namespace debugger {

// Base of objects that expose some of their values by name to a debugging tool. A subclass names
// itself and registers the addresses of its tunable members in a tree of named groups; the tool
// changes them and calls onTweaked. The registry only records: nothing reads it but the subclass.
class Tweakable {
public:
    enum Kind : int32_t { KIND_INT = 1, KIND_FLOAT = 2, KIND_FLOAT4 = 6, KIND_FLOAT2 = 7, KIND_FLOAT3 = 8 };

    struct Mapping {
        int32_t kind = 0;
        void* address = nullptr;
        std::string range;
        std::string description;
    };

    struct Group {
        std::string name;
        std::map<std::string, Mapping> mappings;
        std::vector<std::string> names; // in the order of their first registration
        std::vector<std::unique_ptr<Group>> subgroups;
        Group* parent = nullptr;
    };

    Tweakable();
    virtual ~Tweakable();
    Tweakable(const Tweakable&) = delete;
    Tweakable& operator=(const Tweakable&) = delete;

    virtual const char* getName() const { return name_.c_str(); }
    virtual std::vector<uint8_t>& getBuffer() { return buffer_; }
    virtual void onBeginTweak(const void* value, int32_t size) {}
    virtual void onTweaked(const void* value, int32_t size) {}

    // Registers into the current group; a name registered again keeps its place and takes the new
    // mapping with empty texts.
    void addParameter(const char* name, Kind kind, void* address);
    void addParameter(const char* name, int32_t* value) { addParameter(name, KIND_INT, value); }
    void addParameter(const char* name, float* value) { addParameter(name, KIND_FLOAT, value); }
    // Sets the texts of a parameter of the current group; other names are ignored.
    void setParameterInfo(const char* name, const char* range, const char* description);

    // Registrations go into a subgroup until endGroup returns to its parent.
    void beginGroup(const char* name);
    void endGroup();

    const Group& getRootGroup() const { return root_; }
    const Group& getCurrentGroup() const { return *current_; }

protected:
    void setName(const std::string& name) { name_ = name; }

private:
    Group root_;
    Group* current_;
    std::string name_;
    std::vector<uint8_t> buffer_;
};

} // namespace debugger
} // namespace twf
