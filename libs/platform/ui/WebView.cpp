/*
 * Loads pages through a UrlConnection and answers script queries by searching the page's text.
 * Requests, reloads, links and forms all pass through navigate, which asks the delegate, checks
 * the scheme and starts the connection. Its callbacks gather bytes in received_, and only a
 * finished load moves them to page_ and updates pageAddress_ and last_. Until then, and after a
 * failure, the previous page goes on answering evaluate.
 */
#include "platform/ui/WebView.h"

#include "platform/ui/ViewKinds.h"

#include <cctype>

namespace platform {
namespace {

constexpr size_t kMaxPageBytes = 4 << 20;
constexpr char kTitleOpen[] = "<title>";
constexpr char kTitleClose[] = "</title>";
constexpr char kDocumentTitle[] = "document.title";
constexpr float kPageInputHeight = 31;

// Changes bytes one for one, so an offset found in the lowered copy is also right in the original;
// pageValue relies on this.
std::string lowerCase(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool isNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

// One literal of a script at `at`: a quoted text (with its escapes), or the run up to "," "]" or ";".
std::string readLiteral(const std::string& text, size_t& at) {
    while (at < text.size() && text[at] == ' ')
        ++at;
    if (at >= text.size()) return "";
    const char quote = text[at];
    std::string value;
    if (quote == '"' || quote == '\'') {
        for (++at; at < text.size() && text[at] != quote; ++at) {
            // The backslash is dropped and the next character kept as it is: \" gives a quote, and
            // \n gives the letter n, not a line break.
            if (text[at] == '\\' && at + 1 < text.size()) ++at;
            value += text[at];
        }
        // Steps over the closing quote. When there is none, `at` ends at size() + 1, so callers
        // must compare it with < or >=, not with ==.
        ++at;
        return value;
    }
    while (at < text.size() && text[at] != ',' && text[at] != ']' && text[at] != ';' && text[at] != '\n')
        value += text[at++];
    while (!value.empty() && value.back() == ' ')
        value.pop_back();
    return value;
}

// The value of `var name = ...;` in the page, element `index` of an array (or -1 for a plain value).
std::string scriptValue(const std::string& page, const std::string& name, long index) {
    const std::string declaration = "var " + name;
    // A match may be only the start of a longer name or a declaration without a value, so the
    // search goes on until one is assigned. For "id", the text `var idle = 1; var id = 7;` matches
    // first at "idle", is rejected by its "l", and then gives 7.
    for (size_t at = page.find(declaration); at != std::string::npos; at = page.find(declaration, at + 1)) {
        size_t cursor = at + declaration.size();
        if (cursor < page.size() && isNameCharacter(page[cursor])) continue;
        while (cursor < page.size() && page[cursor] == ' ')
            ++cursor;
        if (cursor >= page.size() || page[cursor] != '=') continue;
        ++cursor;
        while (cursor < page.size() && page[cursor] == ' ')
            ++cursor;
        const bool array = cursor < page.size() && page[cursor] == '[';
        // The first assigned declaration decides: an index on a plain value, or no index on an
        // array, ends the search with "".
        if (array != (index >= 0)) return "";
        if (!array) return readLiteral(page, cursor);
        ++cursor;
        // For `[10, "a,b", 30]` and index 1, element 0 reads 10 and stops at the comma, which is
        // stepped over; element 1 is quoted, so its own comma does not end it and a,b is returned.
        // An index past the end leaves the loop and gives "".
        for (long element = 0; cursor < page.size() && page[cursor] != ']'; ++element) {
            const std::string value = readLiteral(page, cursor);
            if (element == index) return value;
            while (cursor < page.size() && page[cursor] == ' ')
                ++cursor;
            if (cursor >= page.size() || page[cursor] != ',') break; // "]" or a broken array
            ++cursor;
        }
        return "";
    }
    return "";
}

} // namespace

WebView::WebView() = default;

// Defined here because the header only declares TextFieldView, and deleting input_ needs the
// complete type.
WebView::~WebView() = default;

void WebView::loadRequest(const UrlRequest& request) {
    navigate(request, NavigationType::Other);
}

void WebView::reload() {
    // last_ is set by finished loads only, so a failed request is not repeated. It holds the whole
    // request, so a page got by a form is posted again with its body.
    if (!last_.url.empty()) navigate(last_, NavigationType::Reload);
}

void WebView::loadHTMLString(const std::string& html) {
    // Must come first, or a load still under way would later replace this text. With the address
    // cleared, resolve has no base and returns relative addresses unchanged.
    stopLoading();
    page_ = html;
    pageAddress_.clear();
}

void WebView::stopLoading() {
    if (connection_) connection_->cancel();
    // Destroying the connection joins its thread, so this can wait until the transfer notices the
    // cancel.
    connection_.reset();
    received_.clear();
}

void WebView::clickLink(const std::string& address) {
    UrlRequest request;
    request.url = resolve(address);
    navigate(request, NavigationType::LinkClicked);
}

void WebView::submitForm(const std::string& action, const std::string& body) {
    UrlRequest request;
    request.url = resolve(action);
    request.method = "POST";
    request.body = body;
    navigate(request, NavigationType::FormSubmitted);
}

// On a page with the path /shop/list.html, "item" becomes /shop/item and "/home" becomes /home on
// the same host. An address with a colon counts as complete.
std::string WebView::resolve(const std::string& address) const {
    if (address.find(':') != std::string::npos || pageAddress_.empty()) return address;
    const size_t scheme = pageAddress_.find("://");
    // The search starts after the three characters of "://", so it finds the slash that begins the
    // path.
    const size_t root = scheme == std::string::npos ? std::string::npos : pageAddress_.find('/', scheme + 3);
    if (!address.empty() && address[0] == '/')
        return (root == std::string::npos ? pageAddress_ : pageAddress_.substr(0, root)) + address;
    const size_t folder = pageAddress_.rfind('/');
    return pageAddress_.substr(0, folder + 1) + address;
}

void WebView::focusPageInput() {
    // Made at the first call and kept, so later calls focus the same field. The subview list holds
    // a plain pointer; input_ owns the field.
    if (!input_) {
        input_ = std::make_unique<TextFieldView>(Rect{0, 0, geometry().width, kPageInputHeight});
        addSubview(input_.get());
    }
    input_->field().becomeFirstResponder();
}

void WebView::navigate(const UrlRequest& request, NavigationType type) {
    // Comes before the scheme test, so the delegate also sees addresses that are never loaded
    // here. A refusal leaves a load under way untouched.
    if (delegate_ && !delegate_->webViewShouldStartLoad(*this, request, type)) return;
    const size_t colon = request.url.find(':');
    const std::string scheme = lowerCase(request.url.substr(0, colon == std::string::npos ? 0 : colon));
    if (scheme != "http" && scheme != "https") return; // other schemes belong to the delegate
    loading_ = request;
    received_.clear();
    // Replacing the old connection destroys and so cancels it, which keeps its queued chunks out
    // of received_. The cast is needed because the base is private and make_unique could not
    // convert to it.
    connection_ = std::make_unique<UrlConnection>(request, static_cast<UrlConnectionDelegate*>(this));
    if (delegate_) delegate_->webViewDidStartLoad(*this);
}

void WebView::connectionDidReceiveData(UrlConnection& connection, const std::string& bytes) {
    // Tested before appending, so received_ never exceeds 4 << 20 = 4,194,304 bytes. A cancelled
    // connection reports nothing more, hence the direct call to the failure handler. That call
    // destroys the connection, so it must not be used afterwards.
    if (received_.size() + bytes.size() > kMaxPageBytes) {
        connection.cancel();
        connectionDidFailWithError(connection, "the page is too large");
        return;
    }
    received_ += bytes;
}

void WebView::connectionDidFinishLoading(UrlConnection&) {
    // Keeps the connection alive until this method returns, since its callback is still running.
    // With connection_ already null, isLoading() is false and the delegate may start another load
    // from its callback.
    std::unique_ptr<UrlConnection> done = std::move(connection_);
    page_ = std::move(received_);
    received_.clear();
    pageAddress_ = loading_.url;
    last_ = loading_;
    if (delegate_) delegate_->webViewDidFinishLoad(*this);
}

void WebView::connectionDidFailWithError(UrlConnection&, const std::string& error) {
    std::unique_ptr<UrlConnection> failed = std::move(connection_);
    received_.clear();
    if (delegate_) delegate_->webViewDidFailLoad(*this, error);
}

std::string WebView::evaluate(const std::string& script) const {
    return pageValue(page_, script);
}

std::string pageValue(const std::string& page, const std::string& script) {
    if (script == kDocumentTitle) {
        const std::string lower = lowerCase(page);
        const size_t open = lower.find(kTitleOpen);
        if (open == std::string::npos) return "";
        // sizeof counts the terminating zero, hence the - 1. For `<TITLE>Shop</TITLE>` start is 7
        // and close is 11, so four characters are cut from the original text, with its case kept.
        // Without a closing tag the rest of the page is returned.
        const size_t start = open + sizeof(kTitleOpen) - 1;
        const size_t close = lower.find(kTitleClose, start);
        return page.substr(start, close == std::string::npos ? std::string::npos : close - start);
    }
    size_t nameEnd = 0;
    while (nameEnd < script.size() && isNameCharacter(script[nameEnd]))
        ++nameEnd;
    if (nameEnd == 0) return "";
    const std::string name = script.substr(0, nameEnd);
    if (nameEnd == script.size()) return scriptValue(page, name, -1);
    if (script[nameEnd] != '[' || script.back() != ']') return "";
    // For `prizes[12]` nameEnd is 6 and the size 10, so two characters from 7 are taken: "12". The
    // brackets checked above make the size at least nameEnd + 2, so the subtraction cannot wrap.
    const std::string digits = script.substr(nameEnd + 1, script.size() - nameEnd - 2);
    // Nine digits give at most 999,999,999, which fits a 32-bit long, so std::stol cannot throw
    // for range.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return "";
    return scriptValue(page, name, std::stol(digits));
}

} // namespace platform
