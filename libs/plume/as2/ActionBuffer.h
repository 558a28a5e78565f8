#pragma once

#include "plume/as2/ActionCode.h"
#include "plume/base/SmartPtr.h"
#include "plume/script/WithStackEntry.h"

#include <cstdint>

namespace plume {

class ASEnvironment;
class ASValue;
class Player;
class Stream;

// The End action, and the bit of action codes whose record carries a length and operands.
constexpr uint8_t kEndAction = 0;
constexpr uint8_t kHasOperands = 0x80;

// One sequence of ActionScript 2 action records, shared by every copy and by the functions defined
// from it. A buffer read from a tag always ends with the End action.
class ActionBuffer {
public:
    ActionBuffer();

    // Copies the records at the stream's position up to the first End action, never past the end of
    // the open tag; a record cut by the tag's end is dropped and End appended.
    void read(Stream* in);

    // Fills the dictionary from the ConstantPool record at `start` (the next record at `stop`).
    void process_decl_dict(int32_t start, int32_t stop, Player* player);
    // Runs the whole buffer.
    void execute(ASEnvironment* env);
    // Runs [start, start + length): a function body with its result, with-stack and register file.
    void execute(ASEnvironment* env, int32_t start, int32_t length, ASValue* result, const WithStack& with,
                 bool isFunction2);

    // Copies bytes as they are (for code that was not read from a tag).
    void assign(const void* bytes, int32_t size) { code_->assign(bytes, size); }
    const uint8_t* data() const { return code_->data(); }
    int32_t size() const { return code_->size(); }
    ActionCode* getCode() const { return code_.get(); }
    int32_t getActionOffset() const { return actionOffset_; }
    int32_t getDeclDictProcessedAt() const { return code_->dictionaryAt(); }

private:
    smart_ptr<ActionCode> code_;
    int32_t actionOffset_ = 0;
};

} // namespace plume
