#pragma once

#include "plume/base/String.h"
#include "plume/script/ASObject.h"

#include <cstdint>

namespace plume {

class ASFunction;
struct FunctionCall;

// The script Array of both engines: a list of values whose holes are undefined, with the methods of
// built-in table 9.
class ASArray : public ASObject {
public:
    enum SortOptions {
        SORT_CASEINSENSITIVE = 1,
        SORT_DESCENDING = 2,
        SORT_UNIQUESORT = 4,
        SORT_RETURNINDEXEDARRAY = 8,
        SORT_NUMERIC = 16,
    };
    // Indices from here on are refused: a script cannot make an array take gigabytes.
    static constexpr int32_t kMaxLength = 1 << 20;

    explicit ASArray(Player* player);
    static ASArray* create(Player* player) { return new ASArray(player); }

    bool is(int classId) const override;
    const char* toString() override;
    bool getStandardMember(int id, ASValue* out) override;
    bool getMemberByName(const String& name, ASValue* out) override;
    bool setMember(const String& name, const ASValue& value) override;
    bool getMember(const ASValue& key, ASValue* out) override;
    bool setMember(const ASValue& key, const ASValue& value) override;
    void enumerate(array<ASValue>* names) override;
    // Also the elements that were not reached: an array that holds itself goes with its cycle.
    void clearRefs(int32_t stamp) override;

    void push(const ASValue& value);
    void push_back(int value) { push(ASValue(value)); }
    bool setAt(int32_t index, const ASValue& value);
    int size() const { return elements_.size(); }
    array<ASValue>& elements() { return elements_; }

    // Fills the array from a constructor's arguments.
    static void init(const FunctionCall& call);

protected:
    void markReferences(array<ASObject*>* pending) override;

private:
    String text_;
    array<ASValue> elements_;
};

// The Array constructor native: a new array of the caller's Player, filled by init.
void arrayConstructor(const FunctionCall& call);
// The AS2 Array function with its option constants.
ASFunction* createArrayConstructor(Player* player);
// Fills built-in table 9 with the methods.
void buildArrayMethods();

} // namespace plume
