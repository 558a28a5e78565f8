// A Facebook user-data answer of 100 users read on the main thread, its pictures on a loopback HTTPS
// server that answers each after a delay (50 ms, or none). The reading names the pictures, which load
// off the frame's thread later, so the delay does not reach the frame: frame_share is the handling's
// time over the 33 ms frame.
#include "online/tw_social_lib/SNSWrapperBase.h"
#include "online/tw_social_lib/src/Facebook/FacebookAnswers.h"
#include "support/WebToolsFixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

constexpr int kUsers = 100;
constexpr double kFrameSeconds = 0.033;
constexpr size_t kPictureBytes = 4096;

std::string answerFor(testsupport::LoopbackHttpServer& server) {
    std::string body = "{";
    for (int user = 0; user < kUsers; ++user) {
        const std::string id = std::to_string(user);
        body += (user ? "," : "") +
                ("\"" + id + "\":{\"id\":\"" + id + "\",\"name\":\"U" + id + "\",\"picture\":\"" +
                 server.Url("/p" + id + ".png") + "\",\"updated_time\":\"t\"}");
    }
    return body + "}";
}

void BM_UserDataPictures(benchmark::State& state) {
    const auto delay = std::chrono::milliseconds(state.range(0));
    testsupport::TrustedLoopbackServer trusted;
    testsupport::LoopbackHttpServer& server = trusted.server();
    server.Handle("/p*.png", [delay](const testsupport::HttpRequestRecord&) {
        std::this_thread::sleep_for(delay);
        return testsupport::HttpReply::With(200, std::string(kPictureBytes, 'p'));
    });
    const std::string body = answerFor(server);
    double seconds = 0;
    size_t users = 0;
    for (auto _ : state) {
        SNSRequestState request(CLIENT_SNS_FACEBOOK, &SNSWrapperBase::getUserData, SNS_REQUEST_TYPE_USER_DATA,
                                SNS_REQUEST_DATA_TYPE_USER_DATA, SNS_REQUEST_STATE_RUNNING);
        const auto start = std::chrono::steady_clock::now();
        readFacebookAnswer(request, body);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        users = request.m_userDataResult.size();
    }
    state.counters["frame_share"] = seconds / static_cast<double>(state.iterations()) / kFrameSeconds;
    state.counters["users"] = static_cast<double>(users);
}
BENCHMARK(BM_UserDataPictures)->Arg(50)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
