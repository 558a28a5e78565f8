#pragma once

#include "online/twlive/native/PortalPosts.h"
#include "online/twlive/native/RecipientStrip.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewKinds.h"
#include "platform/ui/WebView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace twlive {

class PortalScreen;

// The portal message composer: recipients from the portal's friend page (or one given by the
// opener), a text, and a post to the portal, which knows the sender by the pages' cookies. Only a
// 2xx reply delivers; otherwise the player is told and the draft waits for the next opening.
class PortalMessageScreen : private platform::WebViewDelegate, private platform::TextFieldDelegate {
public:
    static constexpr double kSendTimeoutSeconds = 10;

    PortalMessageScreen(PortalScreen& portal, bool iPad, bool portrait);
    ~PortalMessageScreen() override;

    platform::View& view() { return screen_; }
    void updateOrientation(bool portrait);
    void setAllowAddRecipients(bool allow) { allowAddRecipients_ = allow; }
    // Empties the recipients and the text, or brings back the draft of a send that did not arrive.
    void initArrays();
    void addRecipient(const std::string& name, const std::string& userId);
    void setMessageText(const std::string& text) { message_.setText(text); }
    void refreshRecipientsList();

    void showFriends();
    void cancelLoadFriends();
    void done();
    void cancel();
    // A touch on the recipient at the index.
    void removeRecipient(size_t index);

    // What the screen shows, for tests.
    const std::vector<std::string>& recipientsNames() const { return names_; }
    const std::vector<std::string>& recipientsUserIds() const { return ids_; }
    const std::vector<std::unique_ptr<RecipientToken>>& tokens() const { return strip_.tokens(); }
    const platform::ScrollView& recipientsStrip() const { return strip_.view(); }
    const platform::Button& addButton() const { return addButton_; }
    platform::TextField& messageField() { return message_; }
    platform::WebView& friendPage() { return friendPage_; }
    const platform::Button& closeButton() const { return close_; }
    const platform::View& messagePanel() const { return backgroundView_; }
    const platform::View& messageBox() const { return messageView_; }
    // Past six lines the message scrolls, showing its end while the player types there.
    bool messageScrolls() const { return messageScrolls_; }
    bool messageShowsEnd() const { return messageShowsEnd_; }
    bool hasDraft() const { return draft_.has_value(); }
    size_t sendsInFlight() const { return posts_.inFlight(); }

    // Where the parts lie on one device kind and orientation.
    struct Frames;

private:
    struct Draft {
        std::vector<std::string> names, ids;
        std::string text;
    };

    const Frames& frames() const;
    void loadView();
    void layOut();
    void addTextFieldWithString(const std::string& name);
    void growStrip();
    void addAddFriendButtonToView();
    void closeFriendPage();
    void closeScreen();

    bool webViewShouldStartLoad(platform::WebView& view, const platform::UrlRequest& request,
                                platform::NavigationType type) override;
    void webViewDidFinishLoad(platform::WebView& view) override;
    void webViewDidFailLoad(platform::WebView&, const std::string&) override {}
    bool shouldChangeCharacters(platform::TextField&, size_t, size_t, const std::string&) override {
        return true;
    }
    bool shouldReturn(platform::TextField&) override { return false; }
    // The phone's message box grows upward with its text from two lines to six.
    void textDidChange(platform::TextField& field) override;

    PortalScreen& portal_;
    const bool iPad_;
    bool portrait_;
    bool allowAddRecipients_ = true;
    int32_t lineHeight_ = 0; // of the message font, whole points
    bool messageScrolls_ = false;
    bool messageShowsEnd_ = false;

    platform::View screen_, navigationBar_, backgroundView_, messageView_;
    platform::Label title_, toLabel_, sendLabel_, cancelLabel_;
    platform::Button cancelButton_, sendButton_, addButton_, addButtonTouchArea_, close_;
    RecipientStrip strip_;
    platform::TextField message_;
    platform::WebView friendPage_;
    std::vector<std::string> names_, ids_;
    std::optional<Draft> draft_;
    PortalPosts posts_;
};

} // namespace twlive
