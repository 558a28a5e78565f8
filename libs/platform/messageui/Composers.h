/*
 * Models the mail and text-message composers as view controllers that store what the caller sets.
 * A caller asks the static functions whether composing is possible, fills in the fields and sets a
 * delegate; finish then plays the user's part and hands the delegate a result. The static answers
 * come from a ComposerScript, so they can be changed without touching a composer.
 */
#pragma once

#include "platform/ui/Window.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

// The system's mail composer. Once presented it waits for the user; the delegate hears the result once.
class MailComposeViewController : public ViewController {
public:
    // The delegate gets a plain int whose meaning depends on the composer: 1 is Saved here but
    // Sent for a text message.
    enum Result : int { Cancelled = 0, Saved = 1, Sent = 2, Failed = 3 };
    using Delegate = std::function<void(MailComposeViewController& composer, int result)>;

    static bool classPresent();
    static bool canSendMail();

    void setMessageBody(const std::string& body, bool isHtml) {
        body_ = body;
        isHtml_ = isHtml;
    }
    void setSubject(const std::string& subject) { subject_ = subject; }
    void setToRecipients(const std::vector<std::string>& recipients) { recipients_ = recipients; }
    void setMailComposeDelegate(Delegate delegate) { delegate_ = std::move(delegate); }
    void setModalPresentationStyle(int style) { presentationStyle_ = style; }

    const std::string& body() const { return body_; }
    bool isHtml() const { return isHtml_; }
    const std::string& subject() const { return subject_; }
    const std::vector<std::string>& recipients() const { return recipients_; }
    int presentationStyle() const { return presentationStyle_; }

    // The user ends the composer (driven by tests).
    void finish(int result);

private:
    std::string body_;
    bool isHtml_ = false;
    std::string subject_;
    std::vector<std::string> recipients_;
    Delegate delegate_;
    // Stays -1 until setModalPresentationStyle is called.
    int presentationStyle_ = -1;
};

// The system's text-message composer.
class MessageComposeViewController : public ViewController {
public:
    enum Result : int { Cancelled = 0, Sent = 1, Failed = 2 };
    using Delegate = std::function<void(MessageComposeViewController& composer, int result)>;

    static bool classPresent();
    static bool canSendText();

    void setBody(const std::string& body) { body_ = body; }
    void setRecipients(const std::vector<std::string>& recipients) { recipients_ = recipients; }
    void setMessageComposeDelegate(Delegate delegate) { delegate_ = std::move(delegate); }

    const std::string& body() const { return body_; }
    const std::vector<std::string>& recipients() const { return recipients_; }

    // Keeps no record of having run: a second call would reach the delegate again, so call it once
    // per composer.
    void finish(int result);

private:
    std::string body_;
    std::vector<std::string> recipients_;
    Delegate delegate_;
};

// What the stand-in answers; a desktop has both composers and can send.
struct ComposerScript {
    // The class and sending flags are independent: with mailClassPresent false, canSendMail still
    // answers true unless it is cleared too.
    bool mailClassPresent = true;
    bool canSendMail = true;
    bool messageClassPresent = true;
    bool canSendText = true;
};
void scriptComposers(const ComposerScript& script);
void resetComposers();

} // namespace platform
