#pragma once

// The ad banner over the game view, one for the process. It shows only while the network is there;
// a request without network is remembered until the banner is shown or hidden.
class AdBanner {
public:
    // Null once the exit destroyed it.
    static AdBanner* GetInstance();

    // Shows the banner unless it is showing already; forced, shows it again anyway.
    void ShowBanner(bool force);
    void HideBanner();
    // Hides the banner and shows it again, for a new language or layout.
    void RestartBanner();

    bool IsShown() const { return shown_; }
    bool HasPendingRequest() const { return pending_; }

private:
    bool shown_ = false;
    bool pending_ = false;
};
