/*
 * Answers the composers' availability questions from one script shared by the process, and ends a
 * composer by passing a result to its delegate. The script is replaced whole or set back to its
 * defaults; no lock guards it.
 */
#include "platform/messageui/Composers.h"

namespace platform {
namespace {

ComposerScript& composerScript() {
    static ComposerScript current;
    return current;
}

} // namespace

bool MailComposeViewController::classPresent() {
    return composerScript().mailClassPresent;
}

bool MailComposeViewController::canSendMail() {
    return composerScript().canSendMail;
}

void MailComposeViewController::finish(int result) {
    // The delegate may dismiss the composer: keep the handler alive through the call.
    const Delegate delegate = delegate_;
    if (delegate) delegate(*this, result);
}

bool MessageComposeViewController::classPresent() {
    return composerScript().messageClassPresent;
}

bool MessageComposeViewController::canSendText() {
    return composerScript().canSendText;
}

// Calls a copy of the delegate and touches no member afterwards, so the delegate may let go of
// this composer.
void MessageComposeViewController::finish(int result) {
    const Delegate delegate = delegate_;
    if (delegate) delegate(*this, result);
}

void scriptComposers(const ComposerScript& replacement) {
    composerScript() = replacement;
}

void resetComposers() {
    composerScript() = ComposerScript{};
}

} // namespace platform
