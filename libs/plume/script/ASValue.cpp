/*
 * Holds one script value as a type tag with the data that belongs to it. Strings are either a
 * pointer to a permanent String or an owned copy; objects and properties are reference counted.
 * The setters secure the new content before they release the old, and assign goes through them, so
 * the counts stay right. Conversions switch on the tag, and for a property they first read its
 * current value and convert that.
 */
#include "plume/ASValue.h"

#include "plume/base/String.h"
#include "plume/player/Natives.h"
#include "plume/script/ASCppFunction.h"
#include "plume/script/ASProperty.h"
#include "plume/script/ClassIds.h"
#include "plume/script/NumberText.h"

#include <cmath>
#include <utility>

namespace plume {

namespace {

const String kEmptyString;

} // namespace

ASValue::ASValue(const uint16_t* wide) {
    String text;
    text.setFromWide(wide);
    setString(text.c_str());
}

ASValue& ASValue::assign(const ASValue& other) {
    if (this == &other) return *this;
    // The flags travel with the value, except that copying an undefined value clears them.
    flags_ = other.flags_;
    switch (other.type_) {
    case UNDEFINED:
        flags_ = 0;
        setUndefined();
        break;
    case BOOLEAN:
        setBool(other.boolean_);
        break;
    case NUMBER:
        setNumber(other.number_);
        break;
    case PERMANENT_STRING:
        setString(*other.permanent_);
        break;
    case OWNED_STRING:
        setString(*other.owned_);
        break;
    case OBJECT:
        setObject(other.object_);
        break;
    case PROPERTY:
        if (other.property_.target) {
            ASValue current = other.readProperty(); // copying a bound property reads it
            // The flags taken from `other` are saved around the move, so the value read from the
            // property does not decide them.
            const uint8_t flags = flags_;
            *this = std::move(current);
            flags_ = flags;
        } else {
            setProperty(other.property_.property, nullptr);
        }
        break;
    }
    return *this;
}

// Gives up what the value holds but leaves type_ and the pointers as they were, so the caller must
// overwrite them or be destroying the value.
void ASValue::release() {
    switch (type_) {
    case OWNED_STRING:
        delete owned_;
        break;
    case OBJECT:
        if (object_) object_->dropRef();
        break;
    case PROPERTY:
        property_.property->dropRef();
        if (property_.target) property_.target->dropRef();
        break;
    default:
        break;
    }
}

void ASValue::setObject(ASObject* object) {
    if (type_ == OBJECT && object_ == object) return;
    // Counted before the old content is released, because the old object may be the only thing
    // keeping the new one alive. A null object is valid and stands for script null.
    if (object) object->addRef();
    releaseRefs();
    type_ = OBJECT;
    object_ = object;
}

void ASValue::setString(const String& text) {
    if (type_ == OWNED_STRING && owned_ == &text) return;
    // A permanent string is shared by address, not copied, so it has to outlive every value that
    // points to it.
    if (text.isPermanent()) {
        releaseRefs();
        type_ = PERMANENT_STRING;
        permanent_ = &text;
        return;
    }
    if (type_ == OWNED_STRING) { // reuses the string it owns
        *owned_ = text;
        return;
    }
    // Copied before the release, since `text` may live inside the object that is about to be let
    // go.
    String* copy = new String(text);
    releaseRefs();
    type_ = OWNED_STRING;
    owned_ = copy;
}

void ASValue::setString(const char* text) {
    if (type_ == OWNED_STRING) {
        *owned_ = text ? text : "";
        return;
    }
    String* copy = new String(text);
    releaseRefs();
    type_ = OWNED_STRING;
    owned_ = copy;
}

void ASValue::setCppFunction(NativeFunction native) {
    // Each call makes a new function object, so two values set from the same native do not compare
    // equal.
    setObject(new ASCppFunction(nullptr, native));
}

void ASValue::setProperty(ASProperty* property, ASObject* target) {
    property->addRef();
    if (target) target->addRef();
    releaseRefs();
    type_ = PROPERTY;
    property_.property = property;
    property_.target = target;
}

void ASValue::setPropertyTarget(ASObject* target) {
    if (type_ != PROPERTY || property_.target == target) return;
    if (target) target->addRef();
    if (property_.target) property_.target->dropRef();
    property_.target = target;
}

ASValue ASValue::readProperty() const {
    // Callers must have checked that type_ is PROPERTY; property_ is read here without a test.
    ASValue result;
    property_.property->get(property_.target, &result);
    return result;
}

// Does not convert: a value that is not a string gives empty text, so boolean true is "" here but
// "true" from the overload with a buffer. The pointer lasts only as long as the string behind it.
const char* ASValue::toString() const {
    return (isString() ? *stringOf() : kEmptyString).c_str();
}

// Strings are returned by reference and leave `buffer` untouched, so callers must use the result
// and not the buffer.
const String& ASValue::toString(String& buffer) const {
    switch (type_) {
    case UNDEFINED:
        buffer = "undefined";
        break;
    case BOOLEAN:
        buffer = boolean_ ? "true" : "false";
        break;
    case NUMBER:
        formatNumber(number_, &buffer);
        break;
    case PERMANENT_STRING:
        return *permanent_;
    case OWNED_STRING:
        return *owned_;
    case OBJECT:
        if (!object_) {
            buffer = "null";
        } else if (const char* text = object_->toString()) {
            buffer = text;
        }
        break;
    case PROPERTY:
        // The temporary lives until the end of this statement, so a reference to its own string is
        // copied into `buffer` in time.
        buffer = readProperty().toString(buffer);
        break;
    }
    return buffer;
}

double ASValue::convertToNumber() const {
    switch (type_) {
    case UNDEFINED:
        return std::nan("");
    case BOOLEAN:
        return boolean_ ? 1 : 0;
    case NUMBER:
        return number_;
    case PERMANENT_STRING:
    case OWNED_STRING:
        return parseNumber(toString());
    case OBJECT:
        return object_ ? object_->toNumber() : std::nan("");
    case PROPERTY:
        return readProperty().toNumber();
    }
    return 0;
}

bool ASValue::toBool() const {
    switch (type_) {
    case BOOLEAN:
        return boolean_;
    case NUMBER:
        return number_ != 0; // NaN is true
    case PERMANENT_STRING:
    case OWNED_STRING:
        // Only the length counts, so the texts "0" and "false" are both true.
        return stringOf()->length() > 0;
    case OBJECT:
        return object_ && object_->toBool();
    case PROPERTY:
        return readProperty().toBool();
    default:
        return false;
    }
}

ASFunction* ASValue::toFunction() const {
    // The class test has to come before the cast, as an OBJECT value can hold null or something
    // that is not a function.
    if (type_ != OBJECT || !object_ || !object_->is(CLASS_FUNCTION)) return nullptr;
    return static_cast<ASFunction*>(object_);
}

// Undefined and null equal each other, and objects match by identity. A string meets a number or
// boolean through its numeric value, so "5" equals 5. A property on the left is read first.
bool ASValue::operator==(const ASValue& b) const {
    switch (type_) {
    case UNDEFINED:
        return b.type_ == UNDEFINED || b.isNull();
    case BOOLEAN:
        if (b.type_ == BOOLEAN) return boolean_ == b.boolean_;
        if (b.type_ == NUMBER) return b.toBool() == boolean_;
        if (b.isString()) return toNumber() == b.toNumber();
        return false;
    case NUMBER:
        if (b.type_ == NUMBER || b.type_ == BOOLEAN || b.isString()) return number_ == b.toNumber();
        return false;
    case PERMANENT_STRING:
    case OWNED_STRING:
        if (b.type_ == BOOLEAN || b.type_ == NUMBER) return toNumber() == b.toNumber();
        if (b.isString()) return *stringOf() == *b.stringOf();
        return false;
    case OBJECT:
        if (b.type_ == OBJECT) return object_ == b.object_;
        return !object_ && b.type_ == UNDEFINED;
    case PROPERTY:
        return readProperty() == b;
    }
    return false;
}

const char* ASValue::typeOf() const {
    switch (type_) {
    case UNDEFINED:
        return "undefined";
    case BOOLEAN:
        return "boolean";
    case NUMBER:
        return "number";
    case PERMANENT_STRING:
    case OWNED_STRING:
        return "string";
    case OBJECT:
        return object_ ? object_->_typeof() : "null";
    case PROPERTY:
        return readProperty().typeOf();
    }
    return nullptr;
}

bool ASValue::instanceOf(ASObject* constructor) const {
    // Primitive values count as made by their wrapper classes, which come with the built-in classes.
    return type_ == OBJECT && object_ && object_->instanceOf(constructor);
}

bool ASValue::getMember(const String& name, ASValue* out) const {
    switch (type_) {
    case BOOLEAN:
        return getBuiltinMember(BUILTIN_BOOLEAN, name, out);
    case NUMBER:
        return getBuiltinMember(BUILTIN_NUMBER, name, out);
    case PERMANENT_STRING:
    case OWNED_STRING:
        return getBuiltinMember(BUILTIN_STRING, name, out);
    case OBJECT:
        return object_ && object_->getMemberAt(object_->findSlot(name), name, out);
    default:
        return false;
    }
}

void ASValue::setPropertyValue(const ASValue& value) {
    // Writes through a bound property; for any other value, or a property without a target, the
    // call does nothing.
    if (type_ == PROPERTY && property_.target) property_.property->set(property_.target, value);
}

// Takes `this` from the caller instead of the stored target, which lets FieldArraySorter evaluate
// a getter on the element being compared.
void ASValue::callGetter(const ASValue& thisValue, ASValue* out) const {
    if (type_ == PROPERTY) property_.property->callGetter(thisValue, out);
}

} // namespace plume
