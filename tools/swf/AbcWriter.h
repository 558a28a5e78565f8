#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace swf {

// The records of one ABC block and its byte form. Pool entries are shared by value, except private
// namespaces, which are new each time they are asked for under a new key. Index 0 of every pool is the
// implicit entry.
class AbcWriter {
public:
    enum NamespaceKind : uint8_t {
        NS_PRIVATE = 0x05,
        NS_NAMESPACE = 0x08,
        NS_PACKAGE = 0x16,
        NS_PACKAGE_INTERNAL = 0x17,
        NS_PROTECTED = 0x18,
    };
    enum MultinameKind : uint8_t {
        QNAME = 0x07,
        QNAME_A = 0x0D,
        RTQNAME = 0x0F,
        RTQNAME_L = 0x11,
        MULTINAME = 0x09,
        MULTINAME_L = 0x1B,
    };
    enum TraitKind : uint8_t {
        SLOT = 0,
        METHOD = 1,
        GETTER = 2,
        SETTER = 3,
        CLASS = 4,
        FUNCTION = 5,
        CONST = 6
    };
    enum MethodFlags : uint8_t { HAS_OPTIONAL = 0x08, HAS_PARAM_NAMES = 0x80 };
    enum InstanceFlags : uint8_t { SEALED = 0x01, FINAL = 0x02, INTERFACE = 0x04, PROTECTED_NS = 0x08 };

    struct Trait {
        uint32_t name = 0;
        uint8_t kind = SLOT;
        uint8_t attributes = 0;
        uint32_t slotId = 0;
        uint32_t index = 0; // type name of a slot, method, class or function index
        uint32_t vindex = 0;
        uint8_t vkind = 0;
    };
    struct Option {
        uint32_t value = 0;
        uint8_t kind = 0;
    };
    struct Exception {
        uint32_t from = 0, to = 0, target = 0, type = 0, varName = 0;
    };
    struct Method {
        std::vector<uint32_t> paramTypes;
        uint32_t returnType = 0;
        uint32_t name = 0;
        uint8_t flags = 0;
        std::vector<Option> options;
        std::vector<uint32_t> paramNames;
    };
    struct Body {
        uint32_t method = 0;
        uint32_t maxStack = 8, localCount = 1, initScopeDepth = 0, maxScopeDepth = 8;
        std::string code;
        std::vector<Exception> exceptions;
        std::vector<Trait> traits;
    };
    struct Instance {
        uint32_t name = 0, superName = 0;
        uint8_t flags = SEALED;
        uint32_t protectedNs = 0;
        std::vector<uint32_t> interfaces;
        uint32_t iinit = 0;
        std::vector<Trait> traits;
    };
    struct Class {
        uint32_t cinit = 0;
        std::vector<Trait> traits;
    };
    struct Script {
        uint32_t init = 0;
        std::vector<Trait> traits;
    };

    uint32_t intConstant(int32_t value);
    uint32_t uintConstant(uint32_t value);
    uint32_t doubleConstant(double value);
    uint32_t string(const std::string& text);
    uint32_t ns(uint8_t kind, const std::string& name);
    // A private namespace of its own for each key.
    uint32_t privateNs(const std::string& key);
    uint32_t nsSet(const std::vector<uint32_t>& namespaces);
    uint32_t qname(uint32_t ns, const std::string& name);
    uint32_t multiname(uint32_t nsSet, const std::string& name);
    uint32_t multinameL(uint32_t nsSet);
    uint32_t rtqname(const std::string& name);
    // A public name of a package ("" is the top level).
    uint32_t publicName(const std::string& package, const std::string& name) {
        return qname(ns(NS_PACKAGE, package), name);
    }

    std::vector<Method> methods;
    std::vector<Body> bodies;
    std::vector<Instance> instances; // one class each, same order
    std::vector<Class> classes;
    std::vector<Script> scripts;
    uint16_t minorVersion = 16, majorVersion = 46;

    std::string write() const;
    // A DoABC tag's body: flags, name, then the block.
    std::string doAbcBody(const std::string& name, uint32_t flags = 1) const;

private:
    uint32_t addMultiname(const std::string& key, const std::string& bytes);

    std::vector<int32_t> ints_;
    std::vector<uint32_t> uints_;
    std::vector<double> doubles_;
    std::vector<std::string> strings_;
    std::vector<std::string> namespaces_; // the encoded records
    std::vector<std::vector<uint32_t>> sets_;
    std::vector<std::string> multinames_;    // the encoded records
    std::map<std::string, uint32_t> lookup_; // key of every shared entry
};

} // namespace swf
