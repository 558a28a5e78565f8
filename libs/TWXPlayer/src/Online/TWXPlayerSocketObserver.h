#pragma once

// The object whose request a socket carries.
class TWXPlayerSocketObserver {
public:
    virtual const char* GetSendBuffer() = 0;
    virtual int GetSendLength() = 0;
    // The whole response body.
    virtual void OnReceiveContent(const char* data, int length) = 0;
    // Bytes received so far; 0 after a receive error.
    virtual void SetReceivedLength(int length) = 0;
    virtual ~TWXPlayerSocketObserver() = default;
};
