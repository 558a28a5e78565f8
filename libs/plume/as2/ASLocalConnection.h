#pragma once

#include "plume/base/Array.h"
#include "plume/base/SmartPtr.h"
#include "plume/base/String.h"
#include "plume/script/ASObject.h"

namespace plume {

struct FunctionCall;

// A LocalConnection: once connected under a name it receives the messages every movie of the process
// sends to that name, one frame later. Class id 34.
class ASLocalConnection : public ASObject {
public:
    static constexpr int kClassId = 34;

    explicit ASLocalConnection(Player* player);

    bool is(int classId) const override;

    String name;
};

// A Root's connections and the messages waiting for them.
class LocalConnectionManager {
public:
    struct Message {
        String connectionName;
        String methodName;
        array<ASValue> arguments;
    };

    void connect(ASLocalConnection* connection) { connections_.push_back(connection); }
    void post(const Message& message) { messages_.push_back(message); }
    // Calls every message waiting when it starts on the connections of its name; messages the handlers
    // post wait for the next call.
    void deliver(Player* player);
    void markAlive();
    int pendingCount() const { return messages_.size(); }

private:
    array<smart_ptr<ASLocalConnection>> connections_;
    array<Message> messages_;
};

// The "LocalConnection" constructor native.
void localConnectionConstructor(const FunctionCall& call);

} // namespace plume
