#include "platform/ui/ImagePicker.h"

namespace platform {
namespace {

struct PickerState {
    bool photoLibrary = true, camera = false;
    ImagePickerController* shown = nullptr;
};

PickerState& state() {
    static PickerState current;
    return current;
}

// The shown picker leaves the screen before its delegate hears the answer.
template <class Answer> bool answer(Answer deliver) {
    ImagePickerController* picker = state().shown;
    if (!picker) return false;
    state().shown = nullptr;
    if (ImagePickerDelegate* delegate = picker->delegate()) deliver(*delegate, *picker);
    return true;
}

} // namespace

ImagePickerController::ImagePickerController() = default;

ImagePickerController::~ImagePickerController() {
    if (state().shown == this) state().shown = nullptr;
}

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSource source) {
    return source == ImagePickerSource::Camera ? state().camera : state().photoLibrary;
}

void ImagePickerController::show() {
    state().shown = this;
}

void setImagePickerSources(bool photoLibrary, bool camera) {
    state().photoLibrary = photoLibrary;
    state().camera = camera;
}

ImagePickerController* shownImagePicker() {
    return state().shown;
}

bool pickImage(const Image& picture) {
    return answer(
        [&](ImagePickerDelegate& d, ImagePickerController& p) { d.imagePickerDidFinishPicking(p, picture); });
}

bool cancelImagePicker() {
    return answer([](ImagePickerDelegate& d, ImagePickerController& p) { d.imagePickerDidCancel(p); });
}

bool touchOutsideImagePicker() {
    return answer(
        [](ImagePickerDelegate& d, ImagePickerController& p) { d.imagePickerDismissedByTouchOutside(p); });
}

void resetImagePicker() {
    state() = PickerState{};
}

} // namespace platform
