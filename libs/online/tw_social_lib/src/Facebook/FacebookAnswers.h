#pragma once

#include "online/tw_social_lib/SNSRequestState.h"

#include <functional>
#include <string>

// Fetches a picture's bytes; an empty stream when it cannot.
using SNSImageFetch = std::function<CDynamicMemoryStream(const std::string& address)>;

// Writes a graph answer (JSON text) into the Facebook request it was asked for and finishes it. An
// answer that is not JSON, or lacks a key the request's kind reads, fails the request; answers for
// kinds that read none leave the request as it was.
void readFacebookAnswer(SNSRequestState& request, const std::string& body, const SNSImageFetch& fetch);
