/*
 * Tracks the one picker on screen by a plain pointer, next to the flags for which sources the
 * device offers. Picking and cancelling share one path that clears the pointer and then calls the
 * picker's delegate. The pointer owns nothing, so a picker takes itself off when destroyed.
 */
#include "platform/ui/ImagePicker.h"

namespace platform {
namespace {

struct PickerState {
    bool photoLibrary = true, camera = false;
    ImagePickerController* shown = nullptr;
};

PickerState& pickerState() {
    static PickerState current;
    return current;
}

// The shown picker leaves the screen before its delegate hears the answer.
template <class Answer> bool answer(Answer deliver) {
    ImagePickerController* picker = pickerState().shown;
    if (!picker) return false;
    // Cleared before the call, so a picker that the delegate shows in its callback stays the shown
    // one.
    pickerState().shown = nullptr;
    if (ImagePickerDelegate* delegate = picker->delegate()) deliver(*delegate, *picker);
    return true;
}

} // namespace

ImagePickerController::ImagePickerController() = default;

ImagePickerController::~ImagePickerController() {
    hide();
}

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSource source) {
    return source == ImagePickerSource::Camera ? pickerState().camera : pickerState().photoLibrary;
}

void ImagePickerController::show() {
    // Replaces a picker already shown, without telling its delegate.
    pickerState().shown = this;
}

void ImagePickerController::hide() {
    // Another picker may have taken the place since; hiding this one must not remove that one.
    if (pickerState().shown == this) pickerState().shown = nullptr;
}

void setImagePickerSources(bool photoLibrary, bool camera) {
    pickerState().photoLibrary = photoLibrary;
    pickerState().camera = camera;
}

ImagePickerController* shownImagePicker() {
    return pickerState().shown;
}

bool pickImage(const Image& picture, std::optional<Image> edited) {
    return answer([&](ImagePickerDelegate& d, ImagePickerController& p) {
        // An edit is dropped when the picker forbids editing. The media is a local, so a delegate
        // copies what it wants to keep.
        PickedMedia media{picture, p.allowsEditing() ? std::move(edited) : std::nullopt};
        d.imagePickerDidFinishPicking(p, media);
    });
}

bool cancelImagePicker() {
    return answer([](ImagePickerDelegate& d, ImagePickerController& p) { d.imagePickerDidCancel(p); });
}

void resetImagePicker() {
    pickerState() = PickerState{};
}

} // namespace platform
