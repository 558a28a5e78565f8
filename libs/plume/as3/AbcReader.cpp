// abc_def, part: reading a block with every index checked against what it names.
#include "plume/as3/AS3Engine.h"
#include "plume/as3/AS3Function.h"
#include "plume/as3/AbcDef.h"
#include "plume/base/Log.h"
#include "plume/base/Stream.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace plume {

namespace {

// Five groups of 7 bits cover the 32 bits of the longest value.
constexpr int kMaxU30Bytes = 5;
constexpr uint8_t kProtectedNsFlag = 0x08;
// Tested against the upper half of the kind byte after its shift down by 4, so in the block it is
// bit 0x40.
constexpr uint8_t kMetadataAttribute = 0x04;
constexpr uint8_t kLastTraitKind = TRAIT_CONST;
// Slot ids and frame sizes above these are refused: they would only size huge arrays.
constexpr int32_t kMaxSlotId = 0xFFFF;
constexpr int32_t kMaxFrameSize = 0xFFFF;
// A DoABC tag's bytes are read in pieces of this size.
constexpr int32_t kTagChunk = 1 << 16;

} // namespace

// A cursor over the block's bytes that fails, once and for good, on a read past the end or an index
// past what it names.
class AbcReader {
public:
    // The bytes are not copied, so data has to stay valid until run returns.
    AbcReader(abc_def* abc, const uint8_t* data, int32_t size) : abc_(abc), at_(data), end_(data + size) {}

    bool run();
    const char* error() const { return error_; }

private:
    // Only the first reason is kept, since later failures tend to follow from it. Nothing is
    // thrown: reading goes on with zeros until a loop or step tests ok().
    bool fail(const char* why) {
        if (!error_) error_ = why;
        return false;
    }
    bool ok() const { return !error_; }
    uint8_t u8() {
        // Past the end the cursor stays put and the byte reads as 0, which also ends a
        // variable-length number in u32v.
        if (at_ >= end_) return fail("cut short"), 0;
        return *at_++;
    }
    uint16_t u16() {
        // The low byte is read in a statement of its own, because the order of two u8 calls within
        // one expression is not fixed.
        const uint8_t low = u8();
        return uint16_t(low | (u8() << 8));
    }
    // Seven bits per byte, lowest group first, with the top bit set while more follow: AC 02 gives
    // 0x2C + (2 << 7) = 300. Of a fifth byte only the low 4 bits fit, and a sixth is never read.
    uint32_t u32v() {
        uint32_t value = 0;
        for (int i = 0; i < kMaxU30Bytes; ++i) {
            const uint8_t byte = u8();
            value |= uint32_t(byte & 0x7F) << (7 * i);
            if (!(byte & 0x80)) break;
        }
        return value;
    }
    // An index below `limit`.
    int32_t index(int limit, const char* what) {
        const uint32_t value = u32v();
        // The comparison is unsigned, so a huge value cannot slip through as a negative one. After
        // a failure the result is 0, and callers test ok() before relying on it.
        if (ok() && value >= uint32_t(limit)) fail(what);
        return ok() ? int32_t(value) : 0;
    }
    // A count of entries that take at least one byte each.
    int32_t count() {
        const uint32_t value = u32v();
        // This bounds the loops and arrays sized by a count: with 12 bytes left, 13 entries are
        // refused at once, before any of them is allocated.
        if (ok() && value > uint32_t(end_ - at_)) fail("a count past the block");
        return ok() ? int32_t(value) : 0;
    }
    // A pool count: entry 0 is implicit, so 0 and 1 read nothing.
    int32_t poolCount() {
        // A written count of 5 means 4 stored entries, with indexes 1 to 4.
        const int32_t value = count();
        return value > 0 ? value - 1 : 0;
    }
    int stringLimit() const { return abc_->strings.size(); }
    int multinameLimit() const { return abc_->multinames.size(); }

    void readPools();
    void readMultiname(multiname* m);
    void readMethods();
    void skipMetadata();
    void readTraits(array<smart_ptr<traits_info>>* traits);
    void readInstances();
    void readClasses();
    void readScripts();
    void readBodies();

    abc_def* abc_;
    const uint8_t* at_;
    const uint8_t* end_;
    const char* error_ = nullptr;
};

// The order is that of the block and also what the checks need: namespaces name strings, sets name
// namespaces, and multinames name all three. Each pool starts with its implicit entry 0, so the
// indexes in the block can be used as they are.
void AbcReader::readPools() {
    abc_->ints.resize(1);
    for (int32_t i = poolCount(); i > 0 && ok(); --i)
        abc_->ints.push_back(int32_t(u32v()));
    abc_->uints.resize(1);
    for (int32_t i = poolCount(); i > 0 && ok(); --i)
        abc_->uints.push_back(u32v());
    abc_->doubles.resize(1);
    for (int32_t i = poolCount(); i > 0 && ok(); --i) {
        // The 8 bytes are put together lowest first, whatever the machine's byte order, and the
        // bit pattern is then copied into the double.
        uint64_t bits = 0;
        for (int b = 0; b < 8; ++b)
            bits |= uint64_t(u8()) << (8 * b);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        abc_->doubles.push_back(value);
    }
    abc_->strings.resize(1);
    abc_->strings[0].setPermanent(true);
    for (int32_t i = poolCount(); i > 0 && ok(); --i) {
        const uint32_t length = u32v();
        // The length must be checked before memchr and the copy, which both trust it.
        if (ok() && length > uint32_t(end_ - at_)) fail("a string past the block");
        if (!ok()) break;
        // The text ends at its first zero byte, but the cursor moves by the full length: for 5
        // bytes "ab", 0, "cd" the string is "ab" and the next entry starts after "cd".
        const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(at_, 0, length));
        const int32_t kept = zero ? int32_t(zero - at_) : int32_t(length);
        abc_->strings.push_back(String(reinterpret_cast<const char*>(at_), kept));
        abc_->strings.back().setPermanent(true);
        at_ += length;
    }
    abc_->namespaces.resize(1);
    for (int32_t i = poolCount(); i > 0 && ok(); --i) {
        namespac ns;
        ns.kind = u8();
        ns.name = index(stringLimit(), "a namespace name past the strings");
        abc_->namespaces.push_back(ns);
    }
    abc_->namespaceSets.resize(1);
    for (int32_t i = poolCount(); i > 0 && ok(); --i) {
        array<int32_t> set;
        // An empty set is accepted here and refused only when a multiname refers to it.
        for (int32_t n = count(); n > 0 && ok(); --n)
            set.push_back(index(abc_->namespaces.size(), "a set entry past the namespaces"));
        abc_->namespaceSets.push_back(set);
    }
    abc_->multinames.resize(1);
    for (int32_t i = poolCount(); i > 0 && ok(); --i) {
        multiname m;
        readMultiname(&m);
        abc_->multinames.push_back(m);
    }
}

// The kind decides which fields follow and in what order: a qualified name has its namespace
// before its name, a multiname its name before its set. Fields that a kind lacks stay 0, the
// implicit entry of their pool.
void AbcReader::readMultiname(multiname* m) {
    m->kind = u8();
    const int namespaces = abc_->namespaces.size();
    const int sets = abc_->namespaceSets.size();
    switch (m->kind) {
    case MN_QNAME:
    case MN_QNAME_A:
        m->ns = index(namespaces, "a multiname namespace past the pool");
        m->name = uint32_t(index(stringLimit(), "a multiname name past the strings"));
        break;
    case MN_RTQNAME:
    case MN_RTQNAME_A:
        m->name = uint32_t(index(stringLimit(), "a multiname name past the strings"));
        break;
    case MN_RTQNAME_L:
    case MN_RTQNAME_LA:
        break;
    case MN_MULTINAME:
    case MN_MULTINAME_A:
        m->name = uint32_t(index(stringLimit(), "a multiname name past the strings"));
        m->namespaceSet = index(sets, "a multiname set past the pool");
        break;
    case MN_MULTINAME_L:
    case MN_MULTINAME_LA:
        m->namespaceSet = index(sets, "a multiname set past the pool");
        break;
    default:
        fail("an unknown multiname kind");
    }
    // getMultinameNamespace and getMultinameNamespaceInfo take the first entry of the set without
    // testing for one.
    if (ok() && m->hasSet() && abc_->namespaceSets[m->namespaceSet].empty()) fail("an empty namespace set");
}

void AbcReader::readMethods() {
    const int32_t methodCount = count();
    Player* player = abc_->getPlayer();
    for (int32_t i = 0; i < methodCount && ok(); ++i) {
        AS3Function* f = new AS3Function(abc_, i, player);
        // The method joins the table before its fields are read, so the table owns it even if one
        // of them fails.
        abc_->methods.push_back(f);
        // The parameter count comes before the return type, and the types themselves after it.
        const int32_t params = count();
        f->returnType = index(multinameLimit(), "a return type past the multinames");
        for (int32_t p = 0; p < params && ok(); ++p)
            f->paramTypes.push_back(index(multinameLimit(), "a parameter type past the multinames"));
        f->name = index(stringLimit(), "a method name past the strings");
        f->flags = u8();
        if (f->flags & AS3Function::kHasOptional) {
            const int32_t optionCount = count();
            // Options are default values of parameters, so there cannot be more of them than
            // parameters.
            if (ok() && optionCount > params) fail("more options than parameters");
            for (int32_t o = 0; o < optionCount && ok(); ++o) {
                option_detail option;
                // The value is stored unchecked, because which pool it indexes depends on the kind
                // byte that follows.
                option.value = int32_t(u32v());
                option.kind = u8();
                f->options.push_back(option);
            }
        }
        if (f->flags & AS3Function::kHasParamNames)
            for (int32_t p = 0; p < params && ok(); ++p)
                f->paramNames.push_back(index(stringLimit(), "a parameter name past the strings"));
    }
}

// Nothing is kept; the entries are read only to check their string indexes and to bring the cursor
// to the instances.
void AbcReader::skipMetadata() {
    for (int32_t i = count(); i > 0 && ok(); --i) {
        index(stringLimit(), "a metadata name past the strings");
        for (int32_t items = count(); items > 0 && ok(); --items) {
            index(stringLimit(), "a metadata key past the strings");
            index(stringLimit(), "a metadata value past the strings");
        }
    }
}

// Serves instances, classes, scripts and method bodies alike. The methods and the full list of
// instances must exist before the first call, as their sizes are the limits for trait indexes.
void AbcReader::readTraits(array<smart_ptr<traits_info>>* traits) {
    const int32_t traitCount = count();
    const int methods = abc_->methods.size();
    const int classCount = abc_->instances.size();
    for (int32_t i = 0; i < traitCount && ok(); ++i) {
        smart_ptr<traits_info> t(new traits_info);
        t->name = uint32_t(index(multinameLimit(), "a trait name past the multinames"));
        // The low half of the byte is the kind and the high half the attributes: 0x46 is kind 6, a
        // constant, with attribute 4, so metadata follows.
        const uint8_t kindByte = u8();
        t->kind = kindByte & 0x0F;
        t->attributes = kindByte >> 4;
        if (ok() && (t->kind > kLastTraitKind || t->name == 0)) fail("an unknown trait");
        switch (t->kind) {
        case TRAIT_SLOT:
        case TRAIT_CONST:
            t->slotId = int32_t(u32v());
            t->index = index(multinameLimit(), "a slot type past the multinames");
            t->vindex = int32_t(u32v());
            // The kind byte is present only when the value index is not 0; reading it regardless
            // would shift everything after it.
            if (t->vindex) t->vkind = u8();
            break;
        case TRAIT_CLASS:
            t->slotId = int32_t(u32v());
            t->index = index(classCount, "a class trait past the classes");
            break;
        default:
            t->slotId = int32_t(u32v());
            t->index = index(methods, "a method trait past the methods");
            break;
        }
        // A number above 0x7FFFFFFF turns negative in the cast, hence the test below 0.
        if (t->slotId < 0 || t->slotId > kMaxSlotId) fail("a slot id out of range");
        if (t->attributes & kMetadataAttribute)
            for (int32_t m = count(); m > 0 && ok(); --m)
                t->metadata.push_back(int32_t(u32v()));
        traits->push_back(t);
    }
}

void AbcReader::readInstances() {
    const int32_t instanceCount = count();
    for (int32_t i = 0; i < instanceCount && ok(); ++i) {
        // The class count is known now, so class traits can be checked.
        abc_->instances.push_back(new instance_info(abc_));
    }
    // The records are filled in a second pass, so a trait of the first class can already refer to
    // the last one.
    for (int32_t i = 0; i < instanceCount && ok(); ++i) {
        instance_info* info = abc_->instances[i].get();
        info->index = i;
        info->name = uint32_t(index(multinameLimit(), "a class name past the multinames"));
        info->superName = uint32_t(index(multinameLimit(), "a super name past the multinames"));
        info->flags = u8();
        if (info->flags & kProtectedNsFlag)
            info->protectedNs = index(abc_->namespaces.size(), "a protected namespace past the pool");
        for (int32_t n = count(); n > 0 && ok(); --n)
            info->interfaces.push_back(index(multinameLimit(), "an interface past the multinames"));
        info->iinit = index(abc_->methods.size(), "a constructor past the methods");
        readTraits(&info->traits);
        // Name 0 is the implicit pool entry and so no name a class could be registered under.
        if (ok() && info->name == 0) fail("a class without a name");
    }
}

// The block gives no count here: there is one static record per instance, in the same order, so
// classes[i] belongs to instances[i].
void AbcReader::readClasses() {
    for (int i = 0; i < abc_->instances.size() && ok(); ++i) {
        class_info* info = new class_info(abc_);
        abc_->classes.push_back(info);
        info->cinit = index(abc_->methods.size(), "a static initialiser past the methods");
        readTraits(&info->traits);
    }
}

void AbcReader::readScripts() {
    for (int32_t i = count(); i > 0 && ok(); --i) {
        script_info* info = new script_info(abc_);
        abc_->scripts.push_back(info);
        info->init = index(abc_->methods.size(), "a script initialiser past the methods");
        readTraits(&info->traits);
    }
}

// Bodies are tied to methods by index and may come in a different order; a method that no body
// names keeps hasBody() false.
void AbcReader::readBodies() {
    for (int32_t i = count(); i > 0 && ok(); --i) {
        const int32_t method = index(abc_->methods.size(), "a body past the methods");
        if (!ok()) return;
        AS3Function* f = abc_->methods[method].get();
        // A second body would overwrite the code and append to the exceptions and traits of the
        // first.
        if (f->hasBody()) {
            fail("a second body of one method");
            return;
        }
        f->setHasBody();
        f->maxStack = int32_t(u32v());
        f->localCount = int32_t(u32v());
        f->initScopeDepth = int32_t(u32v());
        f->maxScopeDepth = int32_t(u32v());
        const uint32_t codeLength = u32v();
        if (ok() && codeLength > uint32_t(end_ - at_)) fail("code past the block");
        if (!ok()) return;
        // The sizes were cast from unsigned numbers, so both ends of the range are tested.
        for (int32_t size : {f->localCount, f->maxStack, f->maxScopeDepth, f->initScopeDepth})
            if (size < 0 || size > kMaxFrameSize) fail("frame sizes out of range");
        f->code.resize(int32_t(codeLength));
        // An empty body is skipped, since its data pointer may be null and memcpy must not be
        // given one.
        if (codeLength) std::memcpy(f->code.data(), at_, codeLength);
        at_ += codeLength;
        for (int32_t e = count(); e > 0 && ok(); --e) {
            smart_ptr<except_info> x(new except_info);
            x->from = int32_t(u32v());
            x->to = int32_t(u32v());
            x->target = int32_t(u32v());
            x->excType = index(multinameLimit(), "an exception type past the multinames");
            x->varName = index(multinameLimit(), "an exception name past the multinames");
            // The range may end right at the end of the code, but the target must be an offset
            // within it: for 10 bytes of code, 2 to 10 with target 9 passes, and target 10 is
            // refused.
            if (ok() && (x->from < 0 || x->to < x->from || x->to > int32_t(codeLength) || x->target < 0 ||
                         x->target >= int32_t(codeLength)))
                fail("an exception range past the code");
            f->exceptions.push_back(x);
        }
        readTraits(&f->bodyTraits);
        // Ends up one above the highest slot id of the body: ids 1 and 4 give 5 activation slots.
        for (const smart_ptr<traits_info>& t : f->bodyTraits)
            if (t->slotId + 1 > f->activationSlots) f->activationSlots = t->slotId + 1;
    }
}

bool AbcReader::run() {
    // The two leading numbers are the minor and major version of the format; they are stepped over
    // without a test.
    u16();
    u16();
    readPools();
    // Needs the complete pools, since it follows multinames to their strings, namespaces and sets,
    // and it runs only once these indexes have passed their checks.
    if (ok()) abc_->computeNameIds();
    if (ok()) readMethods();
    if (ok()) skipMetadata();
    if (ok()) readInstances();
    if (ok()) readClasses();
    if (ok()) readScripts();
    if (ok()) readBodies();
    // getEntryPoint runs the block through its last script, so a block without one has nowhere to
    // start.
    if (ok() && abc_->scripts.empty()) fail("no script");
    return ok();
}

bool abc_def::read(const uint8_t* data, int32_t size) {
    AbcReader reader(this, data, size);
    if (!reader.run()) {
        logError("ABC block '%s' refused: %s\n", name.c_str(), reader.error());
        // The records and methods are emptied so that nothing half-read can be used later. The
        // pools are left as they are, and no class has been registered yet.
        methods.resize(0);
        instances.resize(0);
        classes.resize(0);
        scripts.resize(0);
        return false;
    }
    // Classes come first because script traits look them up by name; the duplicates' methods go
    // last, once the scopes have been filled from the intact table.
    registerClasses();
    buildScripts();
    releaseShadowedMethods();
    return true;
}

bool abc_def::read(Stream* in, MovieDefinitionSub*) {
    // The block grows with what the file holds: a tag may claim far more than that.
    const int32_t left = in->getTagBytesLeft();
    std::vector<uint8_t> bytes;
    for (int32_t done = 0; done < left;) {
        const int32_t want = std::min(kTagChunk, left - done);
        bytes.resize(size_t(done) + size_t(want));
        // A negative result counts as nothing read, so it ends the loop like any other short
        // piece.
        const int32_t got = std::max(0, in->readBytes(bytes.data() + done, want));
        done += got;
        bytes.resize(size_t(done));
        // The tag's size is not believed beyond what arrives: if it claims 1,000,000 bytes and
        // 70,000 are there, the pieces are 65,536 and 4,464, and the block is read from those
        // 70,000.
        if (got < want) break;
    }
    return read(bytes.data(), int32_t(bytes.size()));
}

} // namespace plume
