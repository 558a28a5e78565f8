#pragma once

#include "platform/ui/Window.h"
#include "platform/url/UrlConnection.h"

#include <memory>
#include <string>

namespace platform {

class WebView;
class TextFieldView;

// How a navigation began.
enum class NavigationType {
    LinkClicked = 0,
    FormSubmitted = 1,
    BackForward = 2,
    Reload = 3,
    FormResubmitted = 4,
    Other = 5
};

// Asked before every navigation, told when a page has loaded or failed; on the main run loop.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    virtual bool webViewShouldStartLoad(WebView& view, const UrlRequest& request, NavigationType type) = 0;
    virtual void webViewDidStartLoad(WebView&) {}
    virtual void webViewDidFinishLoad(WebView& view) = 0;
    virtual void webViewDidFailLoad(WebView& view, const std::string& error) = 0;
};

// What `evaluate` answers for a page's text: "document.title", a global `var name = value;` of its
// scripts (a text or number) and `name[n]` of such an array; "" for anything else.
std::string pageValue(const std::string& page, const std::string& script);

// A web view that loads pages through the URL connection (cookies shared) and runs no script: it
// answers `evaluate` from the page itself, "document.title" and the page scripts' global
// `var name = value;` (texts, numbers, and `name[n]` of an array of them), else "". Tests and the
// portal's own links navigate with clickLink and submitForm, as a player would.
class WebView : public View, private UrlConnectionDelegate {
public:
    WebView();
    ~WebView() override;

    void setDelegate(WebViewDelegate* delegate) { delegate_ = delegate; }
    WebViewDelegate* delegate() const { return delegate_; }

    void loadRequest(const UrlRequest& request);
    void reload();
    // Shows the text as the page at once, with no address and no delegate call.
    void loadHTMLString(const std::string& html);
    // The load under way ends and its delegate hears nothing of it.
    void stopLoading();
    // A link of the page or an address of its script: relative addresses are taken from the page's.
    void clickLink(const std::string& address);
    void submitForm(const std::string& action, const std::string& body);
    // The user taps a text input of the page: a text field among the web view's subviews takes the
    // keyboard.
    void focusPageInput();
    TextFieldView* pageInput() const { return input_.get(); }

    std::string evaluate(const std::string& script) const;
    const std::string& pageAddress() const { return pageAddress_; }
    const std::string& pageText() const { return page_; }
    bool isLoading() const { return connection_ != nullptr; }

private:
    void navigate(const UrlRequest& request, NavigationType type);
    std::string resolve(const std::string& address) const;
    void connectionDidReceiveData(UrlConnection& connection, const std::string& bytes) override;
    void connectionDidFinishLoading(UrlConnection& connection) override;
    void connectionDidFailWithError(UrlConnection& connection, const std::string& error) override;

    WebViewDelegate* delegate_ = nullptr;
    std::unique_ptr<UrlConnection> connection_;
    UrlRequest loading_;
    UrlRequest last_;
    std::string received_;
    std::string page_;
    std::string pageAddress_;
    std::unique_ptr<TextFieldView> input_;
};

} // namespace platform
