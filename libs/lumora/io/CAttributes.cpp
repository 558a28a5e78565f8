/*
 * Keeps typed attributes in a tree of named contexts. Lookups, additions and removals work on the
 * attributes of the current context, which pushContext, enterChildContext and popContext move
 * through the tree. Access by name goes through find and access by index through at; both give
 * null when nothing matches, and the callers turn that into a default or do nothing. The setters
 * by name create a missing attribute, while those by index change existing ones and create
 * nothing.
 */
#include "lumora/io/CAttributes.h"

#include "lumora/io/AttributeText.h"

#include <cstring>

namespace lumora {
namespace io {

// The root has no parent, which is how popContext knows where to stop.
CAttributes::CAttributes(const DriverRef& driver)
    : root_(std::string(), nullptr), current_(&root_), driver_(driver) {}

CAttributes::~CAttributes() {
    // Flattens the tree first; otherwise each context would destroy its children from its own
    // destructor, and a deep tree could exhaust the stack.
    releaseChildren(root_);
}

void CAttributes::releaseChildren(CContext& context) {
    // Without recursion, whatever the depth: each context's children are taken over before it goes.
    std::vector<boost::intrusive_ptr<CContext>> pending;
    pending.swap(context.children);
    while (!pending.empty()) {
        // Moved out before the pop, because pushing the children may reallocate pending. When last
        // goes out of scope its child list is already empty, so its destruction goes no deeper.
        boost::intrusive_ptr<CContext> last = std::move(pending.back());
        pending.pop_back();
        for (boost::intrusive_ptr<CContext>& child : last->children)
            pending.push_back(std::move(child));
        last->children.clear();
    }
}

// The name must not be null. The search is linear and case-sensitive, and the first of several
// attributes with the same name wins.
IAttribute* CAttributes::find(const char* name) const {
    const size_t length = std::strlen(name);
    for (const auto& attribute : current_->attributes) {
        const std::string& candidate = attribute->getName();
        if (candidate.size() == length && std::memcmp(candidate.data(), name, length) == 0)
            return attribute.get();
    }
    return nullptr;
}

// The index is a position in the current context, so removing an attribute moves the later ones
// down by one.
IAttribute* CAttributes::at(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= current_->attributes.size()) return nullptr;
    return current_->attributes[static_cast<size_t>(index)].get();
}

void CAttributes::removeAttribute(const char* name) {
    auto& attributes = current_->attributes;
    for (auto it = attributes.begin(); it != attributes.end(); ++it) {
        if ((*it)->getName() == name) {
            // The erase invalidates the iterator, so the loop must end here; a second attribute of
            // the same name stays.
            attributes.erase(it);
            return;
        }
    }
}

uint32_t CAttributes::getAttributeCount() const {
    return static_cast<uint32_t>(current_->attributes.size());
}

const char* CAttributes::getAttributeName(int32_t index) const {
    const IAttribute* attribute = at(index);
    return attribute ? attribute->getName().c_str() : nullptr;
}

EAttributeType CAttributes::getAttributeType(const char* name) const {
    const IAttribute* attribute = find(name);
    return attribute ? attribute->getTypeId() : ATTR_UNKNOWN;
}

EAttributeType CAttributes::getAttributeType(int32_t index) const {
    const IAttribute* attribute = at(index);
    return attribute ? attribute->getTypeId() : ATTR_UNKNOWN;
}

const wchar_t* CAttributes::getAttributeTypeName(const char* name) const {
    const IAttribute* attribute = find(name);
    // The io:: is needed: inside the class the plain name finds the member functions, which hide
    // the free function.
    return attribute ? attribute->getTypeName() : io::getAttributeTypeName(ATTR_UNKNOWN);
}

const wchar_t* CAttributes::getAttributeTypeName(int32_t index) const {
    const IAttribute* attribute = at(index);
    return attribute ? attribute->getTypeName() : io::getAttributeTypeName(ATTR_UNKNOWN);
}

int32_t CAttributes::findAttribute(const char* name) const {
    const IAttribute* attribute = find(name);
    if (!attribute) return -1;
    // Needs no bound, since find took the pointer from this same list.
    for (size_t i = 0;; ++i)
        if (current_->attributes[i].get() == attribute) return static_cast<int32_t>(i);
}

void CAttributes::clear() {
    releaseChildren(root_);
    root_.attributes.clear();
    // The current context may have been one of those just released, so the pointer goes back to
    // the root.
    current_ = &root_;
}

// Enters the child of that name and creates it only when there is none, so pushing the same name
// again after a pop returns to the same attributes. Each push is undone by one popContext.
void CAttributes::pushContext(const char* name) {
    for (const auto& child : current_->children) {
        if (child->name == name) {
            current_ = child.get();
            return;
        }
    }
    current_->children.emplace_back(new CContext(name, current_));
    // Contexts live on the heap and the list holds pointers to them, so a growing list does not
    // move them and current_ and the parent pointers stay valid.
    current_ = current_->children.back().get();
}

void CAttributes::pushContext(const char* name, int32_t number) {
    // "Item" with 3 enters the context "Item3".
    pushContext((std::string(name) + intToText(number)).c_str());
}

void CAttributes::popContext() {
    // A stray pop at the root (a corrupt file can ask for one) keeps the root current.
    if (current_->parent) current_ = current_->parent;
}

uint32_t CAttributes::getChildContextCount() const {
    return static_cast<uint32_t>(current_->children.size());
}

// An index out of range leaves the current context as it is. Check against getChildContextCount
// first, since a popContext after a failed enter would leave the context the caller was in.
void CAttributes::enterChildContext(int32_t index) {
    if (index >= 0 && static_cast<size_t>(index) < current_->children.size())
        current_ = current_->children[static_cast<size_t>(index)].get();
}

const std::string& CAttributes::getContextName() const {
    return current_->name;
}

// A null text is stored as empty text here, whereas setAttributeAsString takes null as a request
// to remove the attribute.
void CAttributes::addString(const char* name, const char* text, bool readOnly) {
    append<CStringAttribute>(name, readOnly, false)->setString(orEmpty(text));
}

namespace {

// The narrow and the wide text operations of an attribute, chosen by character type.
template <class Char> struct STextAccess;

template <> struct STextAccess<char> {
    static std::string get(const IAttribute* attribute) { return attribute ? attribute->getString() : ""; }
    static void set(IAttribute& attribute, const char* text) { attribute.setString(text); }
};

template <> struct STextAccess<wchar_t> {
    static std::wstring get(const IAttribute* attribute) {
        return attribute ? attribute->getWideString() : L"";
    }
    static void set(IAttribute& attribute, const wchar_t* text) { attribute.setWideString(text); }
};

} // namespace

// Shared by the narrow and wide setters. Null removes the attribute, an existing attribute takes
// the text through its own setter and so keeps its type, and a missing one is added as a writable
// string attribute whose last argument says whether it is wide.
template <class Char> void CAttributes::setTextByName(const char* name, const Char* text) {
    IAttribute* attribute = find(name);
    if (!text)
        removeAttribute(name);
    else if (attribute)
        STextAccess<Char>::set(*attribute, text);
    else
        STextAccess<Char>::set(*append<CStringAttribute>(name, false, std::is_same<Char, wchar_t>::value),
                               text);
}

void CAttributes::setAttributeAsString(const char* name, const char* text) {
    setTextByName(name, text);
}

std::string CAttributes::getAttributeAsString(const char* name) const {
    return STextAccess<char>::get(find(name));
}

void CAttributes::getAttributeAsString(const char* name, char* target, size_t targetSize) const {
    // A missing attribute reads as empty text, so the target then receives just a NUL.
    copyBounded(getAttributeAsString(name), target, targetSize);
}

std::string CAttributes::getAttributeAsString(int32_t index) const {
    return STextAccess<char>::get(at(index));
}

void CAttributes::setAttributeAsString(int32_t index, const char* text) {
    // Unlike the setter by name, null does not remove the attribute but sets empty text, so the
    // indices of the others do not shift.
    if (IAttribute* attribute = at(index)) attribute->setString(orEmpty(text));
}

void CAttributes::addWideString(const char* name, const wchar_t* text, bool readOnly) {
    append<CStringAttribute>(name, readOnly, true)->setWideString(text ? text : L"");
}

void CAttributes::setAttributeAsWideString(const char* name, const wchar_t* text) {
    setTextByName(name, text);
}

std::wstring CAttributes::getAttributeAsWideString(const char* name) const {
    return STextAccess<wchar_t>::get(find(name));
}

void CAttributes::getAttributeAsWideString(const char* name, wchar_t* target, size_t targetSize) const {
    copyBounded(getAttributeAsWideString(name), target, targetSize);
}

std::wstring CAttributes::getAttributeAsWideString(int32_t index) const {
    return STextAccess<wchar_t>::get(at(index));
}

void CAttributes::setAttributeAsWideString(int32_t index, const wchar_t* text) {
    if (IAttribute* attribute = at(index)) attribute->setWideString(text ? text : L"");
}

void CAttributes::addBinary(const char* name, const void* data, int32_t length, bool readOnly) {
    append<CBinaryAttribute>(name, readOnly)->setBinary(data, length);
}

void CAttributes::addBinaryFromText(const char* name, const wchar_t* text, bool readOnly) {
    append<CBinaryAttribute>(name, readOnly)->setWideString(text);
}

// An existing attribute keeps its type and receives the bytes through its own setBinary; a missing
// one is added as writable binary.
void CAttributes::setAttributeAsBinary(const char* name, const void* data, int32_t length) {
    if (IAttribute* attribute = find(name))
        attribute->setBinary(data, length);
    else
        addBinary(name, data, length, false);
}

// When the attribute is missing, out is left untouched, so the caller should fill it beforehand if
// it reads it afterwards.
void CAttributes::getAttributeAsBinary(const char* name, void* out, int32_t maxLength) const {
    if (const IAttribute* attribute = find(name)) attribute->getBinary(out, maxLength);
}

void CAttributes::getAttributeAsBinary(int32_t index, void* out, int32_t maxLength) const {
    if (const IAttribute* attribute = at(index)) attribute->getBinary(out, maxLength);
}

void CAttributes::setAttributeAsBinary(int32_t index, const void* data, int32_t length) {
    if (IAttribute* attribute = at(index)) attribute->setBinary(data, length);
}

void CAttributes::addStringWArray(const char* name, const WideStrings& values, bool readOnly) {
    append<CStringWArrayAttribute>(name, readOnly)->setStringWArray(values);
}

void CAttributes::setAttributeAsStringWArray(const char* name, const WideStrings& values) {
    // The same pattern as for binary values: update in place, else add as writable.
    if (IAttribute* attribute = find(name))
        attribute->setStringWArray(values);
    else
        addStringWArray(name, values, false);
}

WideStrings CAttributes::getAttributeAsStringWArray(const char* name) const {
    return valueOf<WideStrings>(find(name), WideStrings());
}

WideStrings CAttributes::getAttributeAsStringWArray(int32_t index) const {
    return valueOf<WideStrings>(at(index), WideStrings());
}

void CAttributes::setAttributeAsStringWArray(int32_t index, const WideStrings& values) {
    if (IAttribute* attribute = at(index)) attribute->setStringWArray(values);
}

void CAttributes::addEnum(const char* name, const char* value, const char* const* literals, bool readOnly) {
    append<CEnumAttribute>(name, readOnly)->setEnum(value, literals);
}

void CAttributes::addEnum(const char* name, int32_t index, const char* const* literals, bool readOnly) {
    CEnumAttribute* attribute = append<CEnumAttribute>(name, readOnly);
    // setEnum takes a value along with the literals, so it runs first and setInt then has the last
    // word on the chosen entry.
    attribute->setEnum("", literals);
    attribute->setInt(index);
}

void CAttributes::setAttributeAsEnum(const char* name, const char* value, const char* const* literals) {
    if (IAttribute* attribute = find(name))
        attribute->setEnum(value, literals);
    else
        addEnum(name, value, literals, false);
}

// Null means that the attribute is missing, so the result needs a test before it is used as text.
const char* CAttributes::getAttributeAsEnum(const char* name) const {
    const IAttribute* attribute = find(name);
    return attribute ? attribute->getEnum() : nullptr;
}

namespace {

// Looks the attribute's text up in the caller's table, so the index follows that table's order and
// not the attribute's own literals. The table must end with a null pointer. With "low", "mid",
// "high" the value "high" gives 2, and "High" gives -1 because case counts. A missing attribute, a
// null table and a null value also give -1, which readEnum turns into 255.
int32_t literalIndex(const IAttribute* attribute, const char* const* literals) {
    if (!attribute || !literals) return -1;
    const char* value = attribute->getEnum();
    if (!value) return -1;
    for (int32_t i = 0; literals[i]; ++i)
        if (std::strcmp(literals[i], value) == 0) return i;
    return -1;
}

void copyLiterals(const IAttribute* attribute, std::vector<std::string>& out) {
    // The type is checked before the cast because the literals belong to CEnumAttribute. For
    // another type or a missing attribute, out keeps its old contents.
    if (attribute && attribute->getTypeId() == ATTR_ENUM)
        out = static_cast<const CEnumAttribute*>(attribute)->getLiterals();
}

} // namespace

int32_t CAttributes::getAttributeAsEnumIndex(const char* name, const char* const* literals) const {
    return literalIndex(find(name), literals);
}

int32_t CAttributes::getAttributeAsEnumIndex(int32_t index, const char* const* literals) const {
    return literalIndex(at(index), literals);
}

const char* CAttributes::getAttributeAsEnum(int32_t index) const {
    const IAttribute* attribute = at(index);
    return attribute ? attribute->getEnum() : nullptr;
}

void CAttributes::getAttributeEnumLiterals(const char* name, std::vector<std::string>& out) const {
    copyLiterals(find(name), out);
}

void CAttributes::getAttributeEnumLiterals(int32_t index, std::vector<std::string>& out) const {
    copyLiterals(at(index), out);
}

// Replaces both the value and the literals of an existing attribute; an index out of range does
// nothing.
void CAttributes::setAttributeAsEnum(int32_t index, const char* value, const char* const* literals) {
    if (IAttribute* attribute = at(index)) attribute->setEnum(value, literals);
}

} // namespace io
} // namespace lumora
