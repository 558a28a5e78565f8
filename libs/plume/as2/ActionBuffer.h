#pragma once

#include "plume/base/CountedBuffer.h"
#include "plume/base/SmartPtr.h"

#include <cstdint>

namespace plume {

class Stream;

// One sequence of ActionScript 2 action records, shared by every copy and by the functions defined
// from it. A buffer read from a tag always ends with the End action.
class ActionBuffer {
public:
    ActionBuffer();

    // Copies the records at the stream's position up to the first End action, never past the end of
    // the open tag; a record cut by the tag's end is dropped and End appended.
    void read(Stream* in);

    const uint8_t* data() const { return code_->data(); }
    int32_t size() const { return code_->size(); }
    counted_buffer* getCode() const { return code_.get(); }
    int32_t getActionOffset() const { return actionOffset_; }
    int32_t getDeclDictProcessedAt() const { return declDictProcessedAt_; }

private:
    smart_ptr<counted_buffer> code_;
    int32_t declDictProcessedAt_ = -1;
    int32_t actionOffset_ = 0;
};

} // namespace plume
