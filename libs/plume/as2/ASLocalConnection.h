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

// A Root's connections and the messages waiting for them. Connections are never dropped and several may
// share a name, so a looping timeline that connects and sends on each pass would grow the work of a
// frame without end: both counts are bounded, and what passes them is refused with one log line.
class LocalConnectionManager {
public:
    // A menu uses a few connections and a few messages a frame; past these a frame delivers at most
    // kMaxConnections x kMaxPendingMessages calls.
    static constexpr int kMaxConnections = 64;
    static constexpr int kMaxPendingMessages = 64;

    struct Message {
        String connectionName;
        String methodName;
        array<ASValue> arguments;
    };

    // False when the Root already holds kMaxConnections.
    bool connect(ASLocalConnection* connection, const String& name);
    // Dropped when kMaxPendingMessages already wait.
    void post(const Message& message);
    // Calls every message waiting when it starts on the connections of its name; messages the handlers
    // post wait for the next call.
    void deliver(Player* player);
    void markAlive();
    int pendingCount() const { return messages_.size(); }

private:
    array<smart_ptr<ASLocalConnection>> connections_;
    array<Message> messages_;
    bool refusedConnection_ = false;
    bool droppedMessage_ = false;
};

// The "LocalConnection" constructor native.
void localConnectionConstructor(const FunctionCall& call);

} // namespace plume
