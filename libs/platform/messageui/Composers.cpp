#include "platform/messageui/Composers.h"

namespace platform {
namespace {

ComposerScript& script() {
    static ComposerScript current;
    return current;
}

} // namespace

bool MailComposeViewController::classPresent() {
    return script().mailClassPresent;
}

bool MailComposeViewController::canSendMail() {
    return script().canSendMail;
}

void MailComposeViewController::finish(int result) {
    // The delegate may dismiss the composer: keep the handler alive through the call.
    const Delegate delegate = delegate_;
    if (delegate) delegate(*this, result);
}

bool MessageComposeViewController::classPresent() {
    return script().messageClassPresent;
}

bool MessageComposeViewController::canSendText() {
    return script().canSendText;
}

void MessageComposeViewController::finish(int result) {
    const Delegate delegate = delegate_;
    if (delegate) delegate(*this, result);
}

void scriptComposers(const ComposerScript& replacement) {
    script() = replacement;
}

void resetComposers() {
    script() = ComposerScript{};
}

} // namespace platform
