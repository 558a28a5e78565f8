/*
 * Composes a portal mail: recipients are typed or picked, the web page below supplies the subject,
 * and the result is posted as a form. recipients_ and the tokens in strip_ run in parallel by
 * index, so each change to one is made to the other. A typed address lives in edit_ while editing_
 * is set, and commitTypedAddress turns it into a recipient before other actions touch the list.
 * refreshRecipientsList then fits the strip to its rows using the measures from frames(). A post
 * that fails leaves its recipients in draft_, which the next reinit puts back.
 */
#include "online/twlive/native/PortalMailScreen.h"

#include "online/twlive/PortalPages.h"
#include "online/twlive/native/ContactNames.h"
#include "online/twlive/native/PortalContactsPicker.h"
#include "online/twlive/native/PortalScreen.h"
#include "online/twlive/native/PortalTexts.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TextMetrics.h"

#include <algorithm>

namespace twlive {

// The measures of one device and orientation. The parts stack downwards: on the pad the bar ends
// at 50, the strip of 70 at 120, then come the line, the subject row from 121, the second line at
// 141 and the page at 142. A change to one height has to be carried through those below it.
struct PortalMailScreen::Frames {
    platform::Rect screen, bar, line, caption, subject, line2, page;
    const char* captionText;
    int32_t startY;
    float lineLimit;
    bool strict;
    float maxTokenWidth;
    float stripHeight, stripGrown; // at each relayout, and once a row more is needed
    float addX, addY;
    platform::Rect touchArea;
    bool growsByLine; // the pad's strip grows by a row's height and a spare one
    float pageBottom; // the page ends here less the cursor's row (0: a fixed frame)
};

namespace {

using MailFrames = PortalMailScreen::Frames;

// Equal to the width of the "To:" label, so the tokens start right after it.
constexpr int32_t kStartX = 40;
constexpr float kFontSize = 17;
constexpr float kSubjectFontSize = 14;
constexpr float kMailBarButtonWidth = 70;
constexpr float kMailBarButtonHeight = 30;
constexpr float kMailBarButtonInset = 5;
constexpr float kAddSize = 25;
constexpr float kEditMinWidth = 30;
constexpr float kEditHeight = 25;
constexpr float kEditPadding = 20;
constexpr float kRow = RecipientStrip::kRowHeight;
constexpr char kSeparators[] = " ;,";
constexpr platform::Rect kPhoneToLabel{0, 8, 40, 20};
constexpr platform::Rect kPadToLabel{0, 12, 40, 20};
constexpr platform::Colour kMailWhite{1, 1, 1, 1};
constexpr platform::Colour kMailLightGrey{0.67f, 0.67f, 0.67f, 1};
constexpr platform::Colour kMailGrey{0.5f, 0.5f, 0.5f, 1};
constexpr platform::Colour kBarBlue{0.43f, 0.52f, 0.64f, 1};

// stripHeight and stripGrown are both 65 here, so the phone's strip never gets taller and scrolls
// instead once its rows need more.
constexpr MailFrames kMailPhone{{0, 0, 320, 480},
                                {0, 0, 320, 50},
                                {0, 116, 320, 1},
                                {0, 117, 75, 20},
                                {75, 117, 235, 20},
                                {0, 137, 320, 1},
                                {0, 138, 320, 340},
                                " Subject:",
                                6,
                                294,
                                false,
                                290,
                                65,
                                65,
                                295,
                                6,
                                {288, -1, 40, 40},
                                false,
                                0};
constexpr MailFrames kMailPadPortrait{{0, 0, 768, 1024},
                                      {0, 0, 768, 50},
                                      {0, 120, 768, 1},
                                      {5, 121, 75, 20},
                                      {70, 121, 698, 20},
                                      {0, 141, 768, 1},
                                      {0, 142, 768, 910},
                                      "Subject: ",
                                      10,
                                      740,
                                      true,
                                      740,
                                      70,
                                      100,
                                      738,
                                      10,
                                      {731, 3, 40, 40},
                                      true,
                                      920};
constexpr MailFrames kMailPadLandscape{{0, 0, 1024, 768},
                                       {0, 0, 1024, 50},
                                       {0, 120, 1024, 1},
                                       {5, 121, 75, 20},
                                       {70, 121, 954, 20},
                                       {0, 141, 1024, 1},
                                       {0, 142, 1024, 654},
                                       "Subject: ",
                                       10,
                                       998,
                                       true,
                                       998,
                                       70,
                                       100,
                                       994,
                                       10,
                                       {731, 3, 40, 40},
                                       true,
                                       664};

void label(platform::Label& label, const platform::Rect& frame, const std::string& text, float size,
           const platform::Colour& colour) {
    label.setFrame(frame);
    label.setText(text);
    label.setFontSize(size);
    label.setTextColour(colour);
}

} // namespace

PortalMailScreen::PortalMailScreen(PortalScreen& portal, bool iPad, bool portrait)
    : portal_(portal), iPad_(iPad), portrait_(portrait),
      strip_([this](size_t index) { removeRecipient(index); }), edit_({0, 0, 0, 0}) {
    loadView();
}

// The one bar serves both the mail and the picker, so texts and actions are swapped together. The
// mode is captured by value, and each button keeps it until the next call here.
void PortalMailScreen::setBarButtons(bool picking) {
    const int32_t language = portal_.languageIndex();
    title_.setText(portalText(picking ? PortalText::ChooseMail : PortalText::NewMessage, language));
    sendLabel_.setText(portalText(picking ? PortalText::Done : PortalText::Send, language));
    cancelButton_.setAction([this, picking] { picking ? cancelSelectMail() : cancelSendMail(); });
    sendButton_.setAction([this, picking] { picking ? doneSelectMail() : doneSendMail(); });
}

void PortalMailScreen::showPicker() {
    // Keeps an address still being typed and takes the edit field away before the picker covers
    // the strip.
    commitTypedAddress();
    picker_ = std::make_unique<PortalContactsPicker>(portal_, getPeopleWithMail(),
                                                     PortalContactsPicker::kEmail, portrait_);
    screen_.addSubview(&picker_->view());
    setBarButtons(true);
}

void PortalMailScreen::closePicker() {
    // Runs even without a picker, so the bar is back in its mail state in either case.
    setBarButtons(false);
    if (!picker_) return;
    picker_->searchBar().resignFirstResponder();
    picker_->view().removeFromSuperview();
    picker_.reset();
}

void PortalMailScreen::doneSelectMail() {
    // The checked contacts must be read before closePicker destroys the picker that holds them.
    if (picker_) addSelectedMails(picker_->selectedItems());
    closePicker();
}

void PortalMailScreen::cancelSelectMail() {
    closePicker();
}

PortalMailScreen::~PortalMailScreen() {
    // The delegates go first, so that stopping the load or removing the field cannot call back
    // into an object being destroyed.
    page_.setDelegate(nullptr);
    page_.stopLoading();
    edit_.setDelegate(nullptr);
    edit_.removeFromView();
}

const MailFrames& PortalMailScreen::frames() const {
    return !iPad_ ? kMailPhone : portrait_ ? kMailPadPortrait : kMailPadLandscape;
}

// Builds the view tree once, from the constructor. Positions that depend on the device are left to
// layOut, which must come last because it also refreshes the strip and adds the buttons there.
void PortalMailScreen::loadView() {
    const int32_t language = portal_.languageIndex();
    screen_.setBackgroundColour(kMailWhite);
    mailBar_.setBackgroundColour(kBarBlue);
    screen_.addSubview(&mailBar_);
    label(title_, {}, portalText(PortalText::NewMessage, language), kFontSize, kMailWhite);
    title_.setCentred(true);
    mailBar_.addSubview(&title_);
    struct BarButton {
        platform::Button& button;
        platform::Label& caption;
        PortalText text;
    } barButtons[] = {{cancelButton_, cancelLabel_, PortalText::Cancel},
                      {sendButton_, sendLabel_, PortalText::Send}};
    for (BarButton& b : barButtons) {
        label(b.caption, {0, 0, kMailBarButtonWidth, kMailBarButtonHeight}, portalText(b.text, language),
              kFontSize, kMailWhite);
        b.caption.setCentred(true);
        b.button.addSubview(&b.caption);
        mailBar_.addSubview(&b.button);
    }
    setBarButtons(false);
    addButton_.setAction([this] { showPicker(); });
    addButtonTouchArea_.setAction([this] { showPicker(); });

    screen_.addSubview(&strip_.view());
    label(toLabel_, iPad_ ? kPadToLabel : kPhoneToLabel, " To: ", kFontSize, kMailLightGrey);
    strip_.view().addSubview(&toLabel_);
    strip_.view().setTapAction([this] { startAddMail(); });
    for (platform::View* line : {&line_, &line2_}) {
        line->setBackgroundColour(kMailGrey);
        screen_.addSubview(line);
    }
    screen_.addSubview(&subjectCaption_);
    screen_.addSubview(&subject_);
    edit_.setDelegate(this);
    page_.setDelegate(this);
    screen_.addSubview(&page_);
    layOut();
}

void PortalMailScreen::layOut() {
    const MailFrames& f = frames();
    // The flow has to be set before refreshRecipientsList at the end, whose relayout places the
    // tokens by it.
    strip_.setFlow({kStartX, f.startY, f.lineLimit, f.strict, f.maxTokenWidth});
    screen_.setFrame(f.screen);
    mailBar_.setFrame(f.bar);
    title_.setFrame({0, 0, f.bar.width, f.bar.height});
    const float buttonY = (f.bar.height - kMailBarButtonHeight) / 2;
    cancelButton_.setFrame({kMailBarButtonInset, buttonY, kMailBarButtonWidth, kMailBarButtonHeight});
    // On the phone this gives x 320 - 70 - 5 = 245, on the upright pad 768 - 70 - 5 = 693.
    sendButton_.setFrame({f.bar.width - kMailBarButtonWidth - kMailBarButtonInset, buttonY,
                          kMailBarButtonWidth, kMailBarButtonHeight});
    line_.setFrame(f.line);
    line2_.setFrame(f.line2);
    label(subjectCaption_, f.caption, f.captionText, kFontSize, kMailLightGrey);
    // Passes the label's own text back in, so a subject already read from the page survives a
    // rotation.
    label(subject_, f.subject, subject_.text(), kSubjectFontSize, platform::Colour{0, 0, 0, 1});
    page_.setFrame(f.page);
    refreshRecipientsList();
}

void PortalMailScreen::updateOrientation(bool portrait) {
    // Must be set before layOut, since frames() chooses the table by it.
    portrait_ = portrait;
    layOut();
}

// The same address serves for loading the page and for posting the mail. Without a "%@" in
// urlView_ the game id is left out.
std::string PortalMailScreen::pageAddress() const {
    std::string address = urlView_;
    const size_t at = address.find("%@");
    if (at != std::string::npos) address.replace(at, 2, formEncode(gameId_));
    return address;
}

void PortalMailScreen::reinit() {
    // This ends the editing; the address it adds is dropped with the rest of the list on the next
    // line.
    if (editing_) commitTypedAddress();
    recipients_.clear();
    strip_.clear();
    if (draft_) {
        // Recipients of a mail that did not arrive come back as the player left them.
        for (Recipient& recipient : *draft_)
            addRecipient(std::move(recipient));
        // Cleared so that a failed mail's recipients return only once.
        draft_.reset();
    }
    refreshRecipientsList();
    // Stays empty until the new page has loaded and webViewDidFinishLoad reads its subject.
    subject_.setText("");
    platform::UrlRequest request;
    request.url = pageAddress();
    page_.loadRequest(request);
}

// The activity display started here is ended by either the finish or the fail callback, so both
// have to undo the same two calls.
void PortalMailScreen::webViewDidStartLoad(platform::WebView&) {
    portal_.setBrowserHaveActivity(true);
    portal_.startActivityTimer();
}

void PortalMailScreen::webViewDidFinishLoad(platform::WebView& view) {
    // The subject comes from the page's own script variable, not from the player.
    subject_.setText(view.evaluate("sSubject"));
    portal_.setBrowserHaveActivity(false);
    portal_.stopActivityTimer();
}

void PortalMailScreen::webViewDidFailLoad(platform::WebView&, const std::string&) {
    portal_.setBrowserHaveActivity(false);
    portal_.stopActivityTimer();
}

// Adds the token and the recipient at the end of both lists, keeping their indices equal. The
// display name has to be taken before the recipient is moved away. Duplicates are not filtered, so
// picking a contact twice lists it twice.
void PortalMailScreen::addRecipient(Recipient recipient, std::optional<std::string> tokenText) {
    strip_.addToken(tokenText.value_or(contactDisplayName(recipient)));
    recipients_.push_back(std::move(recipient));
    growAfterToken();
    placeButtons();
}

void PortalMailScreen::addSelectedMails(const std::vector<Recipient>& picked) {
    for (const Recipient& recipient : picked)
        addRecipient(recipient);
}

void PortalMailScreen::growAfterToken() {
    const MailFrames& f = frames();
    platform::ScrollView& strip = strip_.view();
    const float needed = float(strip_.cursorY()) + kRow;
    // Nothing to do while the cursor's row still fits the present frame.
    if (needed <= strip.frame().height) return;
    strip.setScrollEnabled(needed > f.stripGrown);
    // On the pad, rows needing between 70 and 100 just enlarge the strip to 100. Beyond that it
    // scrolls, and the content gets one row more than is needed.
    strip.setContentSize(f.screen.width,
                         needed <= f.stripGrown ? needed : float(strip_.cursorY()) + 2 * kRow);
    const platform::Rect frame = strip.frame();
    strip.setFrame({frame.x, frame.y, f.screen.width, f.stripGrown});
}

void PortalMailScreen::refreshRecipientsList() {
    const MailFrames& f = frames();
    platform::ScrollView& strip = strip_.view();
    // Back to the small strip before the tokens are placed again, so that it can shrink after a
    // removal as well as grow.
    strip.setScrollEnabled(false);
    strip.setContentSize(f.screen.width, f.stripHeight);
    strip.setFrame({0, f.bar.height, f.screen.width, f.stripHeight});
    strip_.relayout();
    if (!f.growsByLine) {
        growAfterToken();
    } else {
        // The pad keeps a spare row under the tokens.
        const float needed = float(strip_.cursorY()) + 2 * kRow;
        if (needed > f.stripHeight) {
            strip.setScrollEnabled(needed > f.stripGrown);
            strip.setContentSize(f.screen.width,
                                 needed <= f.stripGrown ? needed : float(strip_.cursorY()) + 3 * kRow);
            strip.setFrame({0, f.bar.height, f.screen.width, f.stripGrown});
        }
        // Only the height follows the tokens; the top stays where it is. Upright with the cursor
        // at 10 this is 920 - 10 = 910, the height in the table, and each further row takes its
        // own height off.
        page_.setFrame({f.page.x, f.page.y, f.page.width, f.pageBottom - float(strip_.cursorY())});
    }
    placeButtons();
}

void PortalMailScreen::placeButtons() {
    const MailFrames& f = frames();
    addButton_.setFrame({f.addX, f.addY, kAddSize, kAddSize});
    addButtonTouchArea_.setFrame(f.touchArea);
    // Taking the buttons out and adding them again puts them after the tokens added since, so
    // these do not cover them. On the phone the touch area, 40 by 40 from (288, -1), surrounds the
    // 25-point button at (295, 6).
    addButton_.removeFromSuperview();
    addButtonTouchArea_.removeFromSuperview();
    strip_.view().addSubview(&addButton_);
    strip_.view().addSubview(&addButtonTouchArea_);
}

void PortalMailScreen::removeRecipient(size_t index) {
    if (index >= recipients_.size()) return;
    // The typed address is appended at the end, so the index still means the same recipient: with
    // three in the list and index 1, the new one becomes index 3.
    if (editing_) commitTypedAddress();
    strip_.removeToken(index);
    recipients_.erase(recipients_.begin() + std::ptrdiff_t(index));
    refreshRecipientsList();
}

void PortalMailScreen::startAddMail() {
    // The strip can be tapped again during editing; the address typed so far becomes a recipient
    // before the field is emptied.
    if (editing_) commitTypedAddress();
    edit_.setText("");
    edit_.addToView();
    editing_ = true;
    edit_.becomeFirstResponder();
}

bool PortalMailScreen::shouldChangeCharacters(platform::TextField&, size_t, size_t,
                                              const std::string& replacement) {
    // A typed space, semicolon or comma ends the address; a longer paste goes in as it is.
    if (replacement.empty() || std::string(kSeparators).find(replacement) == std::string::npos) return true;
    commitTypedAddress();
    return false;
}

bool PortalMailScreen::shouldReturn(platform::TextField&) {
    commitTypedAddress();
    return true;
}

void PortalMailScreen::commitTypedAddress() {
    if (!editing_) return;
    // Cleared before the field is touched, so a call that comes back here during the removal
    // returns at once and the address is added only once.
    editing_ = false;
    const std::string typed = edit_.text();
    edit_.removeFromView();
    edit_.resignFirstResponder();
    if (typed.empty()) return;
    Recipient recipient;
    // The address stands in as the last name, giving the recipient a name to show and to send.
    recipient.lastName = typed;
    recipient.emails = {typed};
    addRecipient(std::move(recipient));
    refreshRecipientsList();
}

// Ends the editing like commitTypedAddress, but goes by the field's focus instead of editing_.
// Both names are set to the typed text, and it is passed as the token's text too, so the token
// does not depend on how contactDisplayName joins two equal names.
void PortalMailScreen::addEditedTextFild() {
    if (!edit_.isFirstResponder()) return;
    editing_ = false;
    const std::string typed = edit_.text();
    edit_.removeFromView();
    if (!typed.empty()) {
        Recipient recipient;
        recipient.firstName = recipient.lastName = typed;
        recipient.emails = {typed};
        addRecipient(std::move(recipient), typed);
        refreshRecipientsList();
    }
    edit_.resignFirstResponder();
}

// Returns an empty list when there is no address book or it yields no people. Missing entries and
// people without an e-mail address are skipped, and the stable sort keeps equal names in the
// book's order.
std::vector<PortalMailScreen::Recipient> PortalMailScreen::getPeopleWithMail() {
    std::vector<Recipient> people;
    const std::unique_ptr<platform::AddressBook> book = platform::AddressBook::create();
    if (!book) return people;
    for (const std::optional<Recipient>& person :
         book->copyArrayOfAllPeople().value_or(platform::AddressBookPeople{}))
        if (person && !person->emails.empty()) people.push_back(*person);
    std::stable_sort(people.begin(), people.end(),
                     [](const Recipient& a, const Recipient& b) { return compareContactNames(a, b) < 0; });
    return people;
}

void PortalMailScreen::doneSendMail() {
    // Must precede the empty check, so that a single address still in the field counts as a
    // recipient.
    commitTypedAddress();
    if (recipients_.empty()) {
        const int32_t language = portal_.languageIndex();
        platform::AlertView::show(std::make_shared<platform::AlertView>(
            "", portalText(PortalText::NoRecipient, language), nullptr, portalLanguage(language).ok));
        return;
    }
    platform::UrlRequest request;
    request.url = pageAddress();
    request.method = "POST";
    request.timeoutSeconds = kSendTimeoutSeconds;
    // All addresses come first and then all names, paired only by position: two recipients give
    // "&email[]=e1&email[]=e2&name[]=n1&name[]=n2". One without an address therefore still sends
    // an empty value, or the later names would shift. Only the first address of each is used.
    for (const Recipient& recipient : recipients_)
        request.body +=
            "&email[]=" + formEncode(recipient.emails.empty() ? "" : recipient.emails.front().value_or(""));
    for (const Recipient& recipient : recipients_)
        request.body += "&name[]=" + formEncode(contactDisplayName(recipient));
    // The list is copied because recipients_ may change before the answer arrives. The screen
    // closes without waiting; a failure shows an alert and keeps the copy for the next reinit,
    // replacing an earlier draft.
    posts_.post(request, [this, sent = recipients_](bool delivered) {
        if (delivered) return;
        draft_ = sent;
        portal_.showNoConnectionAlert();
    });
    screen_.removeFromSuperview();
}

// Throws away the address being typed instead of committing it. The recipients stay in the list
// until reinit clears them.
void PortalMailScreen::cancelSendMail() {
    if (editing_) {
        editing_ = false;
        edit_.setText("");
        edit_.removeFromView();
        edit_.resignFirstResponder();
    }
    screen_.removeFromSuperview();
}

} // namespace twlive
