#pragma once

#include "online/nexa/TransferLimits.h"

#include <cstdint>
#include <string>

namespace twwt {
class UrlConnection;
class UrlResponse;
} // namespace twwt

namespace nexa {

// The request steps shared by the light locator and asset clients, on one web-tools connection.
namespace light {

// Progress of a connection's request as the light clients report it.
enum Progress : int32_t { PROGRESS_NONE = 0, PROGRESS_RUNNING = 1, PROGRESS_DONE = 2, PROGRESS_FAILED = 3 };

// Starts a request of the method on the URL (its body into the file when one is named), creating the
// connection with the limits when there is none; false when the connection is busy or nothing could
// be started.
bool Start(twwt::UrlConnection*& connection, const std::string& url, int32_t method, const std::string& file,
           const TransferLimits& limits);
// None without a connection; failed for a failed transfer, no answer or an HTTP status of 400 or more.
Progress Poll(const twwt::UrlConnection* connection);
// Cancels what runs and hands the connection back to the web tools.
void Release(twwt::UrlConnection*& connection);
// The answer's body when the status is 200 and the body is not empty.
bool OkBody(const twwt::UrlConnection* connection, std::string& body);

// A host name or address with an optional port, and nothing that could change what a URL does.
bool IsHostAndPort(const std::string& text);

} // namespace light
} // namespace nexa
