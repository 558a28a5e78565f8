#pragma once

#include "NexaFixture.h"

#include "online/nexa/BaseJSONServiceResponse.h"
#include "online/nexa/BrennosClient.h"
#include "online/nexa/CalvexClient.h"
#include "online/nexa/NimraClient.h"
#include "online/nexa/PellorClient.h"

#include <string>
#include <vector>

namespace nexatest {

// The assets, leaderboards, messaging and social services on the loopback platform: every service
// path answers 200 with an empty body unless a test routes it otherwise (a leaderboard read "{}"). The device
// account acts unless a test names another; facebook user 42 ("token-42") is logged in.
class NexaServicesTest : public NexaOnLoopback {
protected:
    static constexpr int32_t kDevice = nexa::ACCOUNT_DEVICE;
    static constexpr int32_t kFacebook = 0;
    static constexpr int32_t kCommunity = nexa::ACCOUNT_COMMUNITY;
    static constexpr int64_t kPastEveryScope = 60;
    using Records = std::vector<nexa::BaseJSONServiceResponse>;

    void SetUp() override {
        NexaOnLoopback::SetUp();
        // Handlers answer only what no route does, so a test's routes take over.
        for (const char* prefix : kServicePaths)
            server_.Handle(std::string(prefix) + "*", [](const testsupport::HttpRequestRecord&) {
                return testsupport::HttpReply::With(200, "");
            });
        server_.Route("GET", "/leaderboards/*", testsupport::HttpReply::With(200, "{}"));
        platform_.Allow("facebook:42", "pw");
        ASSERT_EQ(0, Initialize());
        ASSERT_EQ(0, Client().Login(kFacebook, "42", "pw", false, nullptr, nullptr));
    }

    nexa::NimraClient& Assets() { return Client().GetNimraClient(); }
    nexa::BrennosClient& Leaderboards() { return Client().GetBrennosClient(); }
    nexa::PellorClient& Messaging() { return Client().GetPellorClient(); }
    nexa::CalvexClient& Social() { return Client().GetCalvexClient(); }

    // Routes every service path the tests use to the reply.
    void AnswerEveryService(const testsupport::HttpReply& reply) {
        for (const char* prefix : kServicePaths)
            server_.Route("", std::string(prefix) + "*", reply);
    }
    // "METHOD path body" of every request to the services (not the platform's own).
    std::vector<std::string> ServiceRequests() const {
        std::vector<std::string> found;
        for (const auto& request : server_.Requests())
            for (const char* prefix : kServicePaths)
                if (request.path.compare(0, std::string(prefix).size(), prefix) == 0) {
                    found.push_back(request.method + " " + request.path + " " + request.body);
                    break;
                }
        return found;
    }
    std::string LastServiceRequest() const {
        const std::vector<std::string> requests = ServiceRequests();
        return requests.empty() ? "" : requests.back();
    }
    // The scope the last authorisation asked for; empty without one.
    std::string LastScope() const {
        const auto requests = RequestsTo("/authorize");
        if (requests.empty()) return "";
        const auto fields = testsupport::LoopbackStorage::FieldsOf(requests.back().body);
        const auto scope = fields.find("scope");
        return scope == fields.end() ? "" : scope->second;
    }

    static constexpr const char* kServicePaths[] = {
        "/assets/", "/coupons/",  "/leaderboards/", "/messages", "/transports/",
        "/lists",   "/accounts/", "/groups",        "/events",   "/game_objects/"};
};

} // namespace nexatest
