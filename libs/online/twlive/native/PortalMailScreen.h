#pragma once

#include "online/twlive/native/PortalPosts.h"
#include "online/twlive/native/RecipientStrip.h"
#include "platform/addressbook/AddressBook.h"
#include "platform/ui/TextField.h"
#include "platform/ui/WebView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace twlive {

class PortalScreen;
class PortalContactsPicker;

// The portal's mail invitation screen: recipients picked from the address book or typed, the mail
// page as the portal renders it, and a post of the addresses and names, which the portal mails.
// Only a 2xx reply delivers; otherwise the player is told and the recipients wait for the next opening.
class PortalMailScreen : private platform::WebViewDelegate, private platform::TextFieldDelegate {
public:
    static constexpr double kSendTimeoutSeconds = 10;
    using Recipient = platform::AddressBookPerson;

    PortalMailScreen(PortalScreen& portal, bool iPad, bool portrait);
    ~PortalMailScreen() override;

    platform::View& view() { return screen_; }
    void updateOrientation(bool portrait);
    // The page address, with at most one "%@" that the game id fills.
    void setUrlView(const std::string& format) { urlView_ = format; }
    void setGameId(const std::string& id) { gameId_ = id; }
    // Empties the recipients (or brings back those of a send that did not arrive) and loads the page.
    void reinit();

    // A tap on the strip: the address edit field takes the keyboard.
    void startAddMail();
    void addSelectedMails(const std::vector<Recipient>& picked);
    // Commits the address being typed as a record of the text in every field; nothing while the
    // edit field does not have the keyboard.
    void addEditedTextFild();
    void removeRecipient(size_t index);
    void doneSendMail();
    void cancelSendMail();
    void refreshRecipientsList();
    // The contacts picker over the screen, and its two ways out.
    void showPicker();
    void doneSelectMail();
    void cancelSelectMail();
    PortalContactsPicker* picker() { return picker_.get(); }
    const platform::Label& title() const { return title_; }

    // What the screen shows, for tests.
    const std::vector<Recipient>& recipients() const { return recipients_; }
    const std::vector<std::unique_ptr<RecipientToken>>& tokens() const { return strip_.tokens(); }
    const platform::ScrollView& recipientsStrip() const { return strip_.view(); }
    platform::ScrollView& recipientsStrip() { return strip_.view(); }
    const platform::Label& subject() const { return subject_; }
    platform::WebView& page() { return page_; }
    platform::TextField& editField() { return edit_; }
    // The people the picker offers: those with an e-mail address, by display name.
    static std::vector<Recipient> getPeopleWithMail();

    // Where the parts lie on one device kind and orientation.
    struct Frames;

private:
    const Frames& frames() const;
    void loadView();
    void layOut();
    // The token shows the recipient's display name unless given a text.
    void addRecipient(Recipient recipient, std::optional<std::string> tokenText = std::nullopt);
    void growAfterToken();
    void placeButtons();
    void commitTypedAddress();
    std::string pageAddress() const;
    void setBarButtons(bool picking);
    void closePicker();

    bool webViewShouldStartLoad(platform::WebView&, const platform::UrlRequest&,
                                platform::NavigationType) override {
        return true;
    }
    void webViewDidStartLoad(platform::WebView& view) override;
    void webViewDidFinishLoad(platform::WebView& view) override;
    void webViewDidFailLoad(platform::WebView& view, const std::string& error) override;
    bool shouldChangeCharacters(platform::TextField& field, size_t location, size_t length,
                                const std::string& replacement) override;
    bool shouldReturn(platform::TextField& field) override;

    PortalScreen& portal_;
    const bool iPad_;
    bool portrait_;
    std::string urlView_, gameId_;

    platform::View screen_, mailBar_, line_, line2_;
    platform::Label title_, cancelLabel_, sendLabel_, toLabel_, subjectCaption_, subject_;
    platform::Button cancelButton_, sendButton_, addButton_, addButtonTouchArea_;
    RecipientStrip strip_;
    platform::TextField edit_;
    bool editing_ = false;
    platform::WebView page_;
    std::vector<Recipient> recipients_;
    std::optional<std::vector<Recipient>> draft_;
    PortalPosts posts_;
    std::unique_ptr<PortalContactsPicker> picker_;
};

} // namespace twlive
