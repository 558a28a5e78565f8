#include "online/twlive/native/PortalAvatarChooser.h"

#include "online/twlive/PortalLog.h"
#include "online/twlive/PortalPages.h"
#include "online/twlive/native/PortalScreen.h"
#include "online/twlive/native/PortalTexts.h"
#include "platform/app/RunLoop.h"
#include "platform/image/PngWriter.h"
#include "platform/ui/AlertView.h"

namespace twlive {
namespace {

constexpr platform::Rect kPhoneView{0, 0, 320, 480};
constexpr platform::Rect kPadView{0, 0, 768, 1024};
constexpr size_t kChannels = 4;
constexpr char kPickerTransitionKey[] = "avatar";
constexpr platform::Rect kPopoverAnchor{0, 0, 0, 0}; // the top left of the view it comes in over

} // namespace

PortalAvatarChooser::PortalAvatarChooser(PortalScreen& portal, Upload upload)
    : portal_(portal), upload_(std::move(upload)) {
    view_.setFrame(portal.isIPad() ? kPadView : kPhoneView);
}

PortalAvatarChooser::~PortalAvatarChooser() {
    if (picker_) picker_->setDelegate(nullptr);
    if (popover_) popover_->setDelegate(nullptr);
}

bool PortalAvatarChooser::startPhotoLibraryPiker(platform::View* over, bool camera) {
    logLine("startPhotoLibraryPiker\n");
    using platform::ImagePickerController;
    using platform::ImagePickerSource;
    if (!ImagePickerController::isSourceTypeAvailable(ImagePickerSource::PhotoLibrary) || !over) return false;
    if (camera && !ImagePickerController::isSourceTypeAvailable(ImagePickerSource::Camera)) {
        const int32_t language = portal_.languageIndex();
        platform::AlertView::show(std::make_shared<platform::AlertView>(
            "", portalText(PortalText::NoCamera, language), nullptr, portalLanguage(language).ok));
        return false;
    }
    if (!picker_) picker_ = std::make_unique<ImagePickerController>();
    picker_->setDelegate(this);
    if (portal_.isIPad()) {
        popover_ = std::make_unique<platform::PopoverController>(*picker_);
        popover_->presentPopoverFromRect(kPopoverAnchor, *over, false);
        popover_->setDelegate(this);
    }
    picker_->setSourceType(camera ? ImagePickerSource::Camera : ImagePickerSource::PhotoLibrary);
    picker_->setAllowsEditing(true);
    if (!portal_.isIPad()) {
        over->addSubview(&picker_->view());
        picker_->show();
    }
    platform::ViewTransition comeIn;
    comeIn.type = platform::ViewTransition::Type::MoveIn;
    comeIn.from = platform::ViewTransition::From::Top;
    comeIn.timing = platform::ViewTransition::Timing::EaseInEaseOut;
    comeIn.key = kPickerTransitionKey;
    over->addTransition(comeIn);
    return true;
}

void PortalAvatarChooser::closePicker() {
    dismissPopover(); // first: it holds the picker
    view_.removeFromSuperview();
    if (!picker_) return;
    platform::View* host = picker_->view().superview();
    picker_->view().removeFromSuperview();
    picker_->setDelegate(nullptr);
    picker_.reset();
    if (!host) return;
    platform::ViewTransition goAway;
    goAway.type = platform::ViewTransition::Type::Reveal;
    goAway.from = platform::ViewTransition::From::Bottom;
    goAway.timing = platform::ViewTransition::Timing::EaseOut;
    host->addTransition(goAway);
}

void PortalAvatarChooser::dismissPopover() {
    if (!popover_) return;
    popover_->setDelegate(nullptr);
    popover_->dismissPopoverAnimated(true);
    // Kept to the loop's next turn: the popover may be the one telling its delegate.
    std::shared_ptr<platform::PopoverController> gone(std::move(popover_));
    platform::RunLoop::main().performOnMainThread([gone] {});
}

void PortalAvatarChooser::imagePickerDidFinishPicking(platform::ImagePickerController&,
                                                      const platform::PickedMedia& media) {
    // The pad's callback hands the picture as it is; the phone's the one the user edited.
    const platform::Image picture = portal_.isIPad() ? media.original : media.picture();
    closePicker(); // the picker goes here: nothing of it is used below
    myImage_ = ResizeImage(picture, kAvatarSize, kAvatarSize);
    const std::optional<std::string> png = UIImageToPNGBuffer(myImage_);
    if (!png || !upload_) return;
    upload_(*png);
    portal_.startUploadingPhoto();
}

void PortalAvatarChooser::imagePickerDidCancel(platform::ImagePickerController&) {
    closePicker();
}

void PortalAvatarChooser::popoverControllerDidDismissPopover(platform::PopoverController&) {
    logLine("mata");
    closePicker();
}

platform::Image PortalAvatarChooser::ResizeImage(const platform::Image& picture, int width, int height) {
    platform::Image resized;
    if (picture.width <= 0 || picture.height <= 0 || width <= 0 || height <= 0 ||
        picture.rgba.size() < size_t(picture.width) * size_t(picture.height) * kChannels)
        return resized;
    resized.width = width;
    resized.height = height;
    resized.rgba.resize(size_t(width) * size_t(height) * kChannels);
    // Each pixel takes the source pixel under its centre; rows keep their order, so the top stays on top.
    for (int y = 0; y < height; ++y) {
        const size_t sourceY = size_t((double(y) + 0.5) * picture.height / height);
        for (int x = 0; x < width; ++x) {
            const size_t sourceX = size_t((double(x) + 0.5) * picture.width / width);
            const size_t from = (sourceY * size_t(picture.width) + sourceX) * kChannels;
            const size_t to = (size_t(y) * size_t(width) + size_t(x)) * kChannels;
            std::copy_n(&picture.rgba[from], kChannels, &resized.rgba[to]);
        }
    }
    logLine("return copy image size = %d x %d\n", width, height);
    return resized;
}

std::optional<std::string> PortalAvatarChooser::UIImageToPNGBuffer(const platform::Image& picture) {
    return platform::encodePng(picture.width, picture.height, picture.rgba);
}

} // namespace twlive
