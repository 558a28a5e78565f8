/*
 * Carries script messages between movies by connection name, with a wait between sending and
 * calling. The connect native registers an object with its Root's manager, and send packs a name,
 * a method and arguments into a Message posted to the Root of each player in the sender's context.
 * The messages stay queued until deliver calls the named method on the connections whose name
 * matches. Handlers run from deliver and not from send, so a sender gets no return value.
 */
#include "plume/as2/ASLocalConnection.h"

#include "plume/base/Log.h"
#include "plume/player/Player.h"
#include "plume/player/PlayerContext.h"
#include "plume/player/Root.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/BuiltinMethods.h"
#include "plume/script/CallMethod.h"

#include <cstring>

namespace plume {

namespace {

constexpr int kFirstMessageArgument = 2;

void connectLocalConnection(const FunctionCall& call) {
    ASLocalConnection* self = thisOf<ASLocalConnection>(call);
    // A connection that already has a non-empty name keeps it; a second connect is ignored.
    if (!self || call.nargs != 1 || self->name.length() > 0) return;
    Player* player = self->getPlayer();
    Root* root = player ? player->getRoot() : nullptr;
    if (!root) return;
    const String name(call.arg(0).toString());
    // The name is stored only once the manager has accepted the object, so a refused connection
    // stays unnamed and may try again.
    if (root->getLocalConnections().connect(self, name)) self->name = name;
}

// Objects do not cross between movies: each arrives undefined.
ASValue passable(const ASValue& value) {
    return value.isObject() ? ASValue() : value;
}

void send(const FunctionCall& call) {
    if (!thisOf<ASLocalConnection>(call) || call.nargs < kFirstMessageArgument) return;
    Player* sender = callerPlayer(call);
    if (!sender) return;
    LocalConnectionManager::Message message;
    message.connectionName = call.arg(0).toString();
    message.methodName = call.arg(1).toString();
    // The first two arguments address the message and the rest travel with it: send("a", "b", 1,
    // 2) queues the arguments 1 and 2.
    for (int i = kFirstMessageArgument; i < call.nargs; ++i)
        message.arguments.push_back(passable(call.arg(i)));
    PlayerContext* context = sender->getContext();
    // Without a context there are no other players to reach, so the sender's own Root is the sole
    // receiver.
    if (!context) {
        if (Root* root = sender->getRoot()) root->getLocalConnections().post(message);
        return;
    }
    for (Player* player : context->getPlayers())
        if (Root* root = player->getRoot()) root->getLocalConnections().post(message);
}

const BuiltinMethod kLocalConnectionMethods[] = {{"connect", connectLocalConnection}, {"send", send}};

} // namespace

ASLocalConnection::ASLocalConnection(Player* player) : ASObject(player) {
    installMethods(this, kLocalConnectionMethods);
}

bool ASLocalConnection::is(int classId) const {
    return classId == kClassId || ASObject::is(classId);
}

bool LocalConnectionManager::connect(ASLocalConnection* connection, const String& name) {
    if (connections_.size() < kMaxConnections) {
        connections_.push_back(connection);
        return true;
    }
    // The flag is set once and not cleared, so a timeline that connects on every pass logs a
    // single line.
    if (!refusedConnection_)
        logError("error: LocalConnection: %d connections are open; '%s' and later ones are not connected\n",
                 kMaxConnections, name.c_str());
    refusedConnection_ = true;
    return false;
}

void LocalConnectionManager::post(const Message& message) {
    if (messages_.size() < kMaxPendingMessages) {
        messages_.push_back(message);
        return;
    }
    if (!droppedMessage_)
        logError("error: LocalConnection: %d messages wait for the next frame; '%s' and later ones past "
                 "that are dropped\n",
                 kMaxPendingMessages, message.methodName.c_str());
    droppedMessage_ = true;
}

void LocalConnectionManager::deliver(Player* player) {
    if (messages_.empty()) return;
    // Two connections that answer each other would otherwise never end the pass.
    const array<Message> pending = messages_;
    // The queue is emptied before any handler runs. Emptying it after the loop would throw away
    // the messages that handlers post during this pass.
    messages_.resize(0);
    for (const Message& message : pending) {
        // Handlers may connect more objects while this message goes round.
        const array<smart_ptr<ASLocalConnection>> connections = connections_;
        for (const smart_ptr<ASLocalConnection>& connection : connections) {
            // Names must match exactly, including case; several connections may match and each is
            // called.
            if (std::strcmp(connection->name.c_str(), message.connectionName.c_str()) != 0) continue;
            ASValue method;
            // A connection without a function of that name is skipped quietly, and the others of
            // the same name still get the message.
            if (!connection->getNamedMember(message.methodName, &method) || !method.isFunction()) continue;
            ASEnvironment env(player);
            // Arguments are pushed last to first so that the first one ends on top. For the
            // arguments 1 and 2 the stack becomes 2, 1, and stackSize() - 1 is the index of the 1,
            // which is where call_method is told to start.
            for (int i = message.arguments.size() - 1; i >= 0; --i)
                env.push(message.arguments[i]);
            ASValue result;
            call_method(&result, method, &env, ASValue(static_cast<ASObject*>(connection.get())),
                        message.arguments.size(), env.stackSize() - 1, "localConnection");
        }
    }
}

void LocalConnectionManager::markAlive() {
    // The manager holds its connections even when script has dropped its own references, so it has
    // to report them as alive itself.
    for (const smart_ptr<ASLocalConnection>& connection : connections_)
        connection->thisAlive();
}

void localConnectionConstructor(const FunctionCall& call) {
    call.result->setObject(new ASLocalConnection(callerPlayer(call)));
}

} // namespace plume
