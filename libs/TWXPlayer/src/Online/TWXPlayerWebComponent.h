#pragma once

#include "TWXPlayer/src/Online/TWXPlayerComponent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PlayerRecord;
class TWXPlayerHttp;

// The base of the request components: sends one record at a time, watches the reply or the GET
// time-out from Update, reads the reply's head and hands success and error to the subclass.
class TWXPlayerWebComponent : public TWXPlayerComponent {
public:
    static constexpr uint32_t kTimeoutMs = 180001;
    static constexpr size_t kQueryLimit = 4095;
    static constexpr int kReplyOffset = 500;
    static constexpr int kInvalidArgument = -100;

    explicit TWXPlayerWebComponent(bool tls);
    ~TWXPlayerWebComponent() override;

    void Update() override;
    // False (nothing sent) while busy; a record that cannot be sent is reported as a failure with
    // -100: one holding a separator in a value, too long, or carrying a secret over plain TCP.
    virtual bool SendByGet(const PlayerRecord& record, bool secure, bool encode);
    virtual bool SendByPost(const PlayerRecord& record, bool secure);
    virtual void Cancel();
    bool IsBusy() const { return busy_; }
    int GetPendingFunctionId() const { return pendingId_; }
    // Reads a reply's head and hands it on, as when an exchange ends; the bytes must outlive the call.
    void ParseReply(const char* data, int length);
    TWXPlayerHttp* GetHttp() const { return http_.get(); }

protected:
    virtual void OnUpdateParse();
    virtual int OnReplySuccess(int functionId);
    virtual int OnReplyError(int functionId);
    // Takes the script address and version from the server configuration.
    virtual int InitServer();
    void CreateHttp() { CreateHttp(tls_); }
    void CreateHttp(bool tls);
    // "f|<function>|i|<game>|u|<user>|".
    PlayerRecord Head(int functionId) const;
    // The GET of SendByGet; without the version the query goes out as it is, with no "&v=".
    bool SendQuery(const PlayerRecord& record, bool secure, bool encode, bool withVersion);

    // The text up to the next separator; empty at the end.
    const std::string& ReadToken(std::string& token);
    bool ReadTokenIs(const char* text);
    int ReadInt();
    // What the cursor has not read yet.
    std::string Rest() const;
    // The text's fields, empty ones kept; a trailing separator gives an empty last field.
    static std::vector<std::string> Split(const std::string& text, char separator);
    // Field n, or the empty text past the end.
    static std::string At(const std::vector<std::string>& fields, size_t n);
    static int IntAt(const std::vector<std::string>& fields, size_t n);
    // A text cut to its limit.
    static std::string Cut(const std::string& text, size_t limit) { return text.substr(0, limit); }
    // A refusal before sending: reported, nothing sent.
    bool Refuse(int functionId, int code);
    void ReportSuccess(int functionId);
    void ReportFailure(int functionId, int code);
    // A failed exchange: a time-out of the request when it ran out of time, else a network error.
    void ReportTransportFailure(int functionId, bool timedOut);
    void SplitUrl(const std::string& url);

    std::string host_;
    std::string path_;
    std::string scriptVersion_;
    std::string url_;
    std::unique_ptr<TWXPlayerHttp> http_;
    bool tls_;
    const char* cursor_ = nullptr;
    const char* end_ = nullptr;
    int replyLength_ = 0;
    bool busy_ = false;
    uint32_t sendTimeMs_ = 0;
    int pendingId_ = -1;

private:
    bool Refuses(const PlayerRecord& record, bool secure, const std::string& wire);
    void Unsent(int functionId);
};
