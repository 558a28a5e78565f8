#pragma once

#include <deque>
#include <string>

// Pop-ups waiting to be shown one after another.
class PopupQueue {
public:
    static PopupQueue& GetInstance();

    void Push(const std::string& popup) { queue_.push_back(popup); }
    void Clear() { queue_.clear(); }
    size_t GetCount() const { return queue_.size(); }

private:
    std::deque<std::string> queue_;
};
