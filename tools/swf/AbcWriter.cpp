#include "swf/AbcWriter.h"

#include "swf/SwfWriter.h"

#include <cstring>

namespace swf {

namespace {

void writeU30(BitWriter& out, uint32_t value) {
    out.vu32(value);
}

// A pool's count: entries plus the implicit one, or 0 for an empty pool.
void writeCount(BitWriter& out, size_t entries) {
    writeU30(out, entries ? uint32_t(entries + 1) : 0);
}

void writeTraits(BitWriter& out, const std::vector<AbcWriter::Trait>& traits) {
    writeU30(out, uint32_t(traits.size()));
    for (const AbcWriter::Trait& t : traits) {
        writeU30(out, t.name);
        out.u8(uint8_t((t.attributes << 4) | (t.kind & 0x0F)));
        writeU30(out, t.slotId);
        writeU30(out, t.index);
        if (t.kind == AbcWriter::SLOT || t.kind == AbcWriter::CONST) {
            writeU30(out, t.vindex);
            if (t.vindex) out.u8(t.vkind);
        }
    }
}

std::string u30Bytes(uint32_t value) {
    BitWriter out;
    out.vu32(value);
    return out.data();
}

template <class T>
uint32_t shared(std::vector<T>& pool, std::map<std::string, uint32_t>& lookup, const std::string& key,
                const T& value) {
    const auto found = lookup.find(key);
    if (found != lookup.end()) return found->second;
    pool.push_back(value);
    const uint32_t index = uint32_t(pool.size());
    lookup[key] = index;
    return index;
}

} // namespace

uint32_t AbcWriter::intConstant(int32_t value) {
    return shared(ints_, lookup_, "i" + std::to_string(value), value);
}

uint32_t AbcWriter::uintConstant(uint32_t value) {
    return shared(uints_, lookup_, "u" + std::to_string(value), value);
}

uint32_t AbcWriter::doubleConstant(double value) {
    char key[sizeof(double) + 1] = {'d'};
    std::memcpy(key + 1, &value, sizeof value);
    return shared(doubles_, lookup_, std::string(key, sizeof key), value);
}

uint32_t AbcWriter::string(const std::string& text) {
    return shared(strings_, lookup_, "s" + text, text);
}

uint32_t AbcWriter::ns(uint8_t kind, const std::string& name) {
    const uint32_t nameIndex = string(name);
    const std::string bytes = std::string(1, char(kind)) + u30Bytes(nameIndex);
    return shared(namespaces_, lookup_, "n" + bytes, bytes);
}

uint32_t AbcWriter::privateNs(const std::string& key) {
    const std::string bytes = std::string(1, char(NS_PRIVATE)) + u30Bytes(0);
    return shared(namespaces_, lookup_, "p" + key, bytes);
}

uint32_t AbcWriter::nsSet(const std::vector<uint32_t>& namespaces) {
    std::string key = "t";
    for (uint32_t n : namespaces)
        key += std::to_string(n) + ",";
    return shared(sets_, lookup_, key, namespaces);
}

uint32_t AbcWriter::addMultiname(const std::string& key, const std::string& bytes) {
    return shared(multinames_, lookup_, "m" + key + bytes, bytes);
}

uint32_t AbcWriter::qname(uint32_t nsIndex, const std::string& name) {
    const uint32_t nameIndex = string(name);
    return addMultiname("", std::string(1, char(QNAME)) + u30Bytes(nsIndex) + u30Bytes(nameIndex));
}

uint32_t AbcWriter::multiname(uint32_t setIndex, const std::string& name) {
    const uint32_t nameIndex = string(name);
    return addMultiname("", std::string(1, char(MULTINAME)) + u30Bytes(nameIndex) + u30Bytes(setIndex));
}

uint32_t AbcWriter::multinameL(uint32_t setIndex) {
    return addMultiname("", std::string(1, char(MULTINAME_L)) + u30Bytes(setIndex));
}

uint32_t AbcWriter::rtqname(const std::string& name) {
    const uint32_t nameIndex = string(name);
    return addMultiname("", std::string(1, char(RTQNAME)) + u30Bytes(nameIndex));
}

std::string AbcWriter::write() const {
    BitWriter out;
    out.u16(minorVersion);
    out.u16(majorVersion);
    writeCount(out, ints_.size());
    for (int32_t v : ints_)
        writeU30(out, uint32_t(v));
    writeCount(out, uints_.size());
    for (uint32_t v : uints_)
        writeU30(out, v);
    writeCount(out, doubles_.size());
    for (double v : doubles_) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        out.u32(uint32_t(bits));
        out.u32(uint32_t(bits >> 32));
    }
    writeCount(out, strings_.size());
    for (const std::string& s : strings_) {
        writeU30(out, uint32_t(s.size()));
        out.bytes(s);
    }
    writeCount(out, namespaces_.size());
    for (const std::string& n : namespaces_)
        out.bytes(n);
    writeCount(out, sets_.size());
    for (const auto& set : sets_) {
        writeU30(out, uint32_t(set.size()));
        for (uint32_t n : set)
            writeU30(out, n);
    }
    writeCount(out, multinames_.size());
    for (const std::string& m : multinames_)
        out.bytes(m);

    writeU30(out, uint32_t(methods.size()));
    for (const Method& m : methods) {
        writeU30(out, uint32_t(m.paramTypes.size()));
        writeU30(out, m.returnType);
        for (uint32_t t : m.paramTypes)
            writeU30(out, t);
        writeU30(out, m.name);
        const uint8_t flags = uint8_t(m.flags | (m.options.empty() ? 0 : HAS_OPTIONAL) |
                                      (m.paramNames.empty() ? 0 : HAS_PARAM_NAMES));
        out.u8(flags);
        if (flags & HAS_OPTIONAL) {
            writeU30(out, uint32_t(m.options.size()));
            for (const Option& o : m.options) {
                writeU30(out, o.value);
                out.u8(o.kind);
            }
        }
        if (flags & HAS_PARAM_NAMES)
            for (size_t i = 0; i < m.paramTypes.size(); ++i)
                writeU30(out, i < m.paramNames.size() ? m.paramNames[i] : 0);
    }
    writeU30(out, 0); // metadata

    writeU30(out, uint32_t(instances.size()));
    for (const Instance& i : instances) {
        writeU30(out, i.name);
        writeU30(out, i.superName);
        out.u8(i.flags);
        if (i.flags & PROTECTED_NS) writeU30(out, i.protectedNs);
        writeU30(out, uint32_t(i.interfaces.size()));
        for (uint32_t n : i.interfaces)
            writeU30(out, n);
        writeU30(out, i.iinit);
        writeTraits(out, i.traits);
    }
    for (const Class& c : classes) {
        writeU30(out, c.cinit);
        writeTraits(out, c.traits);
    }
    writeU30(out, uint32_t(scripts.size()));
    for (const Script& s : scripts) {
        writeU30(out, s.init);
        writeTraits(out, s.traits);
    }
    writeU30(out, uint32_t(bodies.size()));
    for (const Body& b : bodies) {
        writeU30(out, b.method);
        writeU30(out, b.maxStack);
        writeU30(out, b.localCount);
        writeU30(out, b.initScopeDepth);
        writeU30(out, b.maxScopeDepth);
        writeU30(out, uint32_t(b.code.size()));
        out.bytes(b.code);
        writeU30(out, uint32_t(b.exceptions.size()));
        for (const Exception& e : b.exceptions) {
            writeU30(out, e.from);
            writeU30(out, e.to);
            writeU30(out, e.target);
            writeU30(out, e.type);
            writeU30(out, e.varName);
        }
        writeTraits(out, b.traits);
    }
    return out.data();
}

std::string AbcWriter::doAbcBody(const std::string& name, uint32_t flags) const {
    BitWriter out;
    out.u32(flags);
    out.string(name);
    return out.data() + write();
}

} // namespace swf
