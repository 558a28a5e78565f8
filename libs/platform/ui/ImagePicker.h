#pragma once

#include "platform/image/PngDecoder.h"
#include "platform/ui/Window.h"

#include <optional>

namespace platform {

class ImagePickerController;

enum class ImagePickerSource { PhotoLibrary, Camera };

// What the user picked: the picture as it is, and as the user edited it when the picker allowed
// editing and the user did.
struct PickedMedia {
    Image original;
    std::optional<Image> edited;
    // The picture the older callback hands over: the edited one when there is one.
    const Image& picture() const { return edited ? *edited : original; }
};

// Hears the user's pick or the cancel.
class ImagePickerDelegate {
public:
    virtual ~ImagePickerDelegate() = default;
    virtual void imagePickerDidFinishPicking(ImagePickerController& picker, const PickedMedia& media) = 0;
    virtual void imagePickerDidCancel(ImagePickerController& picker) = 0;
};

// The system's photo picker, with a view to place it in. Nothing is drawn: a shown picker waits as
// the shown one until the user (a test) picks or cancels, or it goes with the popover that holds it.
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
    View& view() { return view_; }
    // On screen until it goes or the user answers.
    void show();
    void hide();

private:
    View view_;
    ImagePickerSource source_ = ImagePickerSource::PhotoLibrary;
    bool allowsEditing_ = false;
    ImagePickerDelegate* delegate_ = nullptr;
};

// What the device offers, and the user at the picker, for tests. Each answer reaches the shown
// picker's delegate; false when no picker is shown. The user's edit counts only where the picker
// allows editing.
void setImagePickerSources(bool photoLibrary, bool camera);
ImagePickerController* shownImagePicker();
bool pickImage(const Image& picture, std::optional<Image> edited = std::nullopt);
bool cancelImagePicker();
void resetImagePicker();

} // namespace platform
