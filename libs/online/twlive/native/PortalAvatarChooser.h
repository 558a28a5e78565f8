#pragma once

#include "platform/image/PngDecoder.h"
#include "platform/ui/ImagePicker.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace twlive {

class PortalScreen;

// Shows the system's photo picker over the portal, scales the picked picture to the avatar's size and
// hands its PNG bytes on for upload.
class PortalAvatarChooser : private platform::ImagePickerDelegate {
public:
    static constexpr int kAvatarSize = 64;
    using Upload = std::function<void(std::string png)>;

    PortalAvatarChooser(PortalScreen& portal, Upload upload);
    ~PortalAvatarChooser() override;

    platform::View& view() { return view_; }
    // False, with nothing shown, when the library (or the asked-for camera) is missing or no view is given.
    bool startPhotoLibraryPiker(platform::View* over, bool camera);
    const platform::Image& myImage() const { return myImage_; }
    bool isPicking() const { return picker_ != nullptr; }

    // The picture stretched over width × height, upright.
    static platform::Image ResizeImage(const platform::Image& picture, int width, int height);
    static std::optional<std::string> UIImageToPNGBuffer(const platform::Image& picture);

private:
    void imagePickerDidFinishPicking(platform::ImagePickerController& picker,
                                     const platform::Image& picture) override;
    void imagePickerDidCancel(platform::ImagePickerController& picker) override;
    void closePicker();

    PortalScreen& portal_;
    Upload upload_;
    platform::View view_;
    std::unique_ptr<platform::ImagePickerController> picker_;
    platform::View* pickerHost_ = nullptr; // the view the picker came in over
    platform::Image myImage_;
};

} // namespace twlive
