#pragma once

#include "platform/url/UrlConnection.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

// The cross-promotion tracking sender: at the end of loading and on every resume it posts the
// enciphered tracking record to the promotion redirect server ("dateI" holds the install date,
// "dateS" the failed sends, reported with the next one); while the device has no portal profile it
// asks the portal for this device's account and writes profile.sav from the answer.
class sendInfoInterface : public platform::UrlConnectionDelegate,
                          public std::enable_shared_from_this<sendInfoInterface> {
public:
    struct Game {
        std::string gameCode; // of the device kind
        std::string gameVersion;
    };
    static constexpr int32_t kLanguageCount = 11;
    static constexpr size_t kMaxFailedSendsText = 4999;

    // Builds and sends the record from any thread; the send runs on the main run loop and keeps the
    // instance alive until it ends.
    static void IGPSendGameInfo(const Game& game, int32_t languageIndex, uint8_t resume);
    // The record's fields in order, unciphered (for the log-free checks of tests too).
    static std::string trackingRecord(const Game& game, int32_t languageIndex, uint8_t resume);
    // Main thread: sends begun and not yet ended.
    static size_t sendsUnderWay();
    // Main thread, at the process end (and in tests): cancels the sends under way and waits for their
    // connections, those of the sends that have ended and the account lookups.
    static void endAll();
    // The wall clock of the dates (tests hold it).
    static void setWallClock(std::function<std::time_t()> now);

    void connectionDidReceiveData(platform::UrlConnection& connection, const std::string& bytes) override;
    void connectionDidFinishLoading(platform::UrlConnection& connection) override;
    void connectionDidFailWithError(platform::UrlConnection& connection, const std::string& error) override;

private:
    explicit sendInfoInterface(uint8_t resume) : resume_(resume) {}
    void sendInfo();
    void recordFailure();
    void finish();
    static void getProfile(const std::string& accountLink);

    uint8_t resume_;
    std::string trackingLink_;
    std::unique_ptr<platform::UrlConnection> connection_;
};
