// The package flash.net: URLRequest, NetConnection and NetStream, none of which moves a byte.
#include "plume/FunctionCall.h"
#include "plume/as2/ASNetConnection.h"
#include "plume/as3/AS3Engine.h"
#include "plume/as3/ASPackage.h"
#include "plume/as3/ASURLRequest.h"
#include "plume/as3/BuiltinPackages.h"
#include "plume/script/ASEventDispatcher.h"
#include "plume/script/BuiltinMethods.h"

namespace plume {

namespace {

// The one member id that ASURLRequest answers, in both its getter and its setter.
constexpr int kMemberUrl = 15;
ASObject* createURLRequest(Player* player) {
    return new ASURLRequest(player);
}

// Without an argument an empty ASValue is passed on, which setUrl turns into an empty url.
void constructURLRequest(const FunctionCall& call) {
    if (ASURLRequest* request = thisOf<ASURLRequest>(call))
        request->setUrl(call.nargs > 0 ? call.arg(0) : ASValue());
}

ASObject* createNetConnection(Player* player) {
    return new ASNetConnection(player);
}

// A NetStream has no type of its own: its instances are plain event dispatchers, in line with the
// super class given at registration.
ASObject* createNetStreamDispatcher(Player* player) {
    return new ASEventDispatcher(player);
}

} // namespace

// For other ids this returns false and leaves `out` untouched.
bool ASURLRequest::getStandardMember(int id, ASValue* out) {
    if (id != kMemberUrl) return false;
    out->setString(url_);
    return true;
}

// Returns true for the url even if the value is not a string; the member is then set to empty.
bool ASURLRequest::setStandardMember(int id, const ASValue& value) {
    if (id != kMemberUrl) return false;
    setUrl(value);
    return true;
}

// Nothing is converted: the number 5 clears the url instead of storing its digits.
void ASURLRequest::setUrl(const ASValue& value) {
    url_ = value.isString() ? String(value.toString()) : String();
}

void registerNetPackage(AS3Engine* engine) {
    ASPackage* net = engine->findPackage(String("flash.net"), true);
    registerNativeClass(net, "URLRequest", &createURLRequest, &constructURLRequest, nullptr);
    registerNativeClass(net, "NetConnection", &createNetConnection, &constructNothing, nullptr);
    // If the lookup of EventDispatcher gives null, registerNativeClass makes the class without a
    // super class.
    registerNativeClass(net, "NetStream", &createNetStreamDispatcher, &constructNothing,
                        engine->findClass(String("flash.events"), String("EventDispatcher"), false));
}

} // namespace plume
