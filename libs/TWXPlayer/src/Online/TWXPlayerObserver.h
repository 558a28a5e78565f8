#pragma once

// What the player client's request components report to their owner.
class TWXPlayerObserver {
public:
    virtual void OnNetworkError() = 0;
    virtual void OnRequestTimeout(int functionId) = 0;
    // The payload is the reply text behind its head.
    virtual void OnRequestSuccess(int functionId, const char* payload, int length) = 0;
    virtual void OnRequestFailure(int functionId, int code) = 0;
    virtual void OnDownloadError(int) {}
    virtual ~TWXPlayerObserver() = default;
};
