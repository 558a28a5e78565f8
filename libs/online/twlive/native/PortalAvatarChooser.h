#pragma once

#include "platform/image/PngDecoder.h"
#include "platform/ui/ImagePicker.h"
#include "platform/ui/Popover.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace twlive {

class PortalScreen;

// Shows the system's photo picker over the portal (in a popover on the pad, which a touch outside
// closes), scales the picked picture to the avatar's size and hands its PNG bytes on for upload; the
// portal shows itself busy until the upload has its answer. The phone takes the picture as the user
// edited it, the pad the picture as it is.
class PortalAvatarChooser : private platform::ImagePickerDelegate, private platform::PopoverDelegate {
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
    const platform::PopoverController* popover() const { return popover_.get(); }

    // The picture stretched over width × height, upright.
    static platform::Image ResizeImage(const platform::Image& picture, int width, int height);
    static std::optional<std::string> UIImageToPNGBuffer(const platform::Image& picture);

private:
    void imagePickerDidFinishPicking(platform::ImagePickerController& picker,
                                     const platform::PickedMedia& media) override;
    void imagePickerDidCancel(platform::ImagePickerController& picker) override;
    void popoverControllerDidDismissPopover(platform::PopoverController& popover) override;
    // The picker goes (with the pad's popover), revealing the view it was shown in.
    void closePicker();
    void dismissPopover();

    PortalScreen& portal_;
    Upload upload_;
    platform::View view_;
    std::unique_ptr<platform::ImagePickerController> picker_;
    std::unique_ptr<platform::PopoverController> popover_; // the pad's, while the picker shows
    platform::Image myImage_;
};

} // namespace twlive
