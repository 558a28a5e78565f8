#pragma once

#include "platform/app/NotificationCenter.h"
#include "platform/ui/TextField.h"

#include <memory>
#include <string>

namespace twf {
class GenericGLView;
}

// The main window's root view controller. Its view is the main OpenGL ES view; while a monster is
// being renamed it holds the hidden text field that takes the keyboard, and the HUD shows the text.
class FablemoorVC : public platform::TextFieldDelegate {
public:
    FablemoorVC();
    ~FablemoorVC() override;
    FablemoorVC(const FablemoorVC&) = delete;
    FablemoorVC& operator=(const FablemoorVC&) = delete;

    // The view becomes the delegate's main view.
    void loadView();
    twf::GenericGLView* view() const { return view_; }

    // The name field while an edit is open; null otherwise.
    platform::TextField* m_monsterNameTF() const { return m_monsterNameTF_.get(); }

    void startEditingMonsterName(const std::string& name);
    void endEditingMonsterName();

    bool shouldChangeCharacters(platform::TextField& field, size_t location, size_t length,
                                const std::string& replacement) override;
    bool shouldReturn(platform::TextField& field) override;

private:
    void textFieldDidChange(const platform::Notification& notification);
    void keyboardWillHideFunct(const platform::Notification& notification);
    void deviceOrientationDidChange(const platform::Notification& notification);

    twf::GenericGLView* view_ = nullptr;
    std::unique_ptr<platform::TextField> m_monsterNameTF_;
    bool m_ignoreKeyboardHide = false;
};
