#pragma once

#include <cstdint>

namespace plume {

class ASFunction;
class ASObject;
class ASProperty;
class String;
struct FunctionCall;

using NativeFunction = void (*)(const FunctionCall& call);

// The one value type of the scripts: undefined, a boolean, a number, a string, an object (null is an
// object value without object) or a property bound to a target. Strings from the interning caches are
// referred to; any other text is copied into a string the value owns.
class ASValue {
public:
    enum Type : int8_t {
        UNDEFINED = 0,
        BOOLEAN = 1,
        NUMBER = 2,
        PERMANENT_STRING = 3,
        OWNED_STRING = 4,
        OBJECT = 5,
        PROPERTY = 6,
    };
    // Member attributes, kept while the value is stored as a member.
    enum Flags : uint8_t { DONT_ENUM = 1, DONT_DELETE = 2, READ_ONLY = 4 };

    ASValue() = default;
    explicit ASValue(bool value) { setBool(value); }
    explicit ASValue(int value) { setNumber(value); }
    explicit ASValue(float value) { setNumber(value); }
    explicit ASValue(double value) { setNumber(value); }
    explicit ASValue(const char* text) { setString(text); }
    explicit ASValue(const String& text) { setString(text); }
    explicit ASValue(ASObject* object) { setObject(object); }
    // The UTF-8 of a zero-terminated array of 16-bit units.
    explicit ASValue(const uint16_t* wide);
    // A string of an interning cache (one whose permanent flag is set), referred to as it is.
    static ASValue ofPermanent(const String* text) {
        ASValue value;
        value.type_ = PERMANENT_STRING;
        value.permanent_ = text;
        return value;
    }
    ASValue(const ASValue& other) { *this = other; }
    // Takes the content over as it is (a bound property is not read); the source becomes undefined.
    ASValue(ASValue&& other) noexcept : type_(other.type_), flags_(other.flags_) {
        takePayload(other);
        other.type_ = UNDEFINED;
    }
    ~ASValue() { releaseRefs(); }
    // Values that hold nothing counted or owned are copied here, without a call.
    ASValue& operator=(const ASValue& other) {
        if (holdsNothing(type_) && holdsNothing(other.type_)) {
            type_ = other.type_;
            flags_ = other.type_ == UNDEFINED ? 0 : other.flags_;
            word_ = other.word_; // their payloads fit one word: a wider copy would stall on it
            return *this;
        }
        return assign(other);
    }
    ASValue& operator=(ASValue&& other) noexcept {
        if (this == &other) return *this;
        releaseRefs();
        type_ = other.type_;
        flags_ = other.flags_;
        takePayload(other);
        other.type_ = UNDEFINED;
        return *this;
    }

    Type getType() const { return type_; }
    uint8_t getFlags() const { return flags_; }
    void setFlags(uint8_t flags) { flags_ = flags; }
    bool isUndefined() const { return type_ == UNDEFINED; }
    bool isString() const { return type_ == PERMANENT_STRING || type_ == OWNED_STRING; }
    bool isObject() const { return type_ == OBJECT; }
    bool isNull() const { return type_ == OBJECT && !object_; }
    bool isProperty() const { return type_ == PROPERTY; }

    void setUndefined() {
        releaseRefs();
        type_ = UNDEFINED;
    }
    void setBool(bool value) {
        releaseRefs();
        type_ = BOOLEAN;
        boolean_ = value;
    }
    void setNumber(double value) {
        releaseRefs();
        type_ = NUMBER;
        number_ = value;
    }
    void setObject(ASObject* object);
    void setString(const String& text);
    void setString(const char* text);
    // A native function object, bound to no Player.
    void setCppFunction(NativeFunction native);
    // A property bound to `target` (null: unbound).
    void setProperty(ASProperty* property, ASObject* target);

    // The text of a string value; the empty text for every other kind.
    const char* toString() const;
    // The full conversion: a string value's own text, else `buffer` filled with the conversion.
    const String& toString(String& buffer) const;
    double toNumber() const { return type_ == NUMBER ? number_ : convertToNumber(); }
    bool toBool() const;
    // The object of an object value, else null.
    ASObject* toObject() const { return type_ == OBJECT ? object_ : nullptr; }
    // The shared string of a value that holds an interned one, else null.
    const String* getPermanentString() const { return type_ == PERMANENT_STRING ? permanent_ : nullptr; }
    ASFunction* toFunction() const;
    bool isFunction() const { return toFunction() != nullptr; }
    ASProperty* toProperty() const { return type_ == PROPERTY ? property_.property : nullptr; }
    ASObject* getPropertyTarget() const { return type_ == PROPERTY ? property_.target : nullptr; }
    void setPropertyTarget(ASObject* target);

    bool operator==(const ASValue& other) const;
    bool operator!=(const ASValue& other) const { return !(*this == other); }
    // The typeof name, or null for no kind.
    const char* typeOf() const;
    bool instanceOf(ASObject* constructor) const;

    // A member of the value: the built-in tables of booleans, numbers and strings, an object's lookup.
    bool getMember(const String& name, ASValue* out) const;
    // Calls the setter of a bound property.
    void setPropertyValue(const ASValue& value);
    // Calls the getter of a property value with `thisValue`'s object as this and no environment.
    void callGetter(const ASValue& thisValue, ASValue* out) const;

    void releaseRefs() {
        if (!holdsNothing(type_)) release();
    }

private:
    static bool holdsNothing(Type type) { return type <= PERMANENT_STRING; }
    // Takes the payload of `other` as it is.
    void takePayload(const ASValue& other) {
        if (other.type_ == PROPERTY)
            property_ = other.property_;
        else
            word_ = other.word_;
    }
    ASValue& assign(const ASValue& other);
    void release();
    double convertToNumber() const;
    // A bound property's current value.
    ASValue readProperty() const;
    const String* stringOf() const { return type_ == PERMANENT_STRING ? permanent_ : owned_; }

    Type type_ = UNDEFINED;
    uint8_t flags_ = 0;
    union {
        uint64_t word_; // the first word of every payload
        bool boolean_;
        double number_;
        const String* permanent_;
        String* owned_;
        ASObject* object_;
        struct {
            ASObject* target;
            ASProperty* property;
        } property_;
    };
};

} // namespace plume
