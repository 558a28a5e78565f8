#pragma once

#include "platform/image/PngDecoder.h"

namespace platform {

class ImagePickerController;

enum class ImagePickerSource { PhotoLibrary, Camera };

// Hears the user's pick, the cancel, or (on the pad's popover) a touch outside the picker.
class ImagePickerDelegate {
public:
    virtual ~ImagePickerDelegate() = default;
    virtual void imagePickerDidFinishPicking(ImagePickerController& picker, const Image& picture) = 0;
    virtual void imagePickerDidCancel(ImagePickerController& picker) = 0;
    virtual void imagePickerDismissedByTouchOutside(ImagePickerController& picker) {
        imagePickerDidCancel(picker);
    }
};

// The system's photo picker. Nothing is drawn: a shown picker waits as the shown one until the user
// (a test) picks, cancels or touches outside it.
class ImagePickerController {
public:
    ImagePickerController();
    ~ImagePickerController();
    ImagePickerController(const ImagePickerController&) = delete;
    ImagePickerController& operator=(const ImagePickerController&) = delete;

    static bool isSourceTypeAvailable(ImagePickerSource source);
    void setSourceType(ImagePickerSource source) { source_ = source; }
    ImagePickerSource sourceType() const { return source_; }
    void setAllowsEditing(bool allows) { allowsEditing_ = allows; }
    bool allowsEditing() const { return allowsEditing_; }
    void setDelegate(ImagePickerDelegate* delegate) { delegate_ = delegate; }
    ImagePickerDelegate* delegate() const { return delegate_; }
    // On screen until it goes or the user answers.
    void show();

private:
    ImagePickerSource source_ = ImagePickerSource::PhotoLibrary;
    bool allowsEditing_ = false;
    ImagePickerDelegate* delegate_ = nullptr;
};

// What the device offers, and the user at the picker, for tests. Each answer reaches the shown
// picker's delegate; false when no picker is shown.
void setImagePickerSources(bool photoLibrary, bool camera);
ImagePickerController* shownImagePicker();
bool pickImage(const Image& picture);
bool cancelImagePicker();
bool touchOutsideImagePicker();
void resetImagePicker();

} // namespace platform
