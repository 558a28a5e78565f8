#pragma once

#include "plume/as2/ActionBuffer.h"
#include "plume/movie/ExecuteTag.h"

namespace plume {

class MovieDefinitionSub;
class Stream;

// The control tag of DoAction and DoInitAction: hands its code to the clip that plays the frame.
class do_action : public ExecuteTag {
public:
    void read(Stream* in) { buffer_.read(in); }
    void execute(Character* clip) override;
    bool isActionTag() const override { return true; }
    int getActionOffset() const override { return buffer_.getActionOffset(); }
    const ActionBuffer& getBuffer() const { return buffer_; }

private:
    ActionBuffer buffer_;
};

void doActionLoader(Stream* in, int tagCode, MovieDefinitionSub* movie);
void doInitActionLoader(Stream* in, int tagCode, MovieDefinitionSub* movie);

} // namespace plume
