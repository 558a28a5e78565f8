#include "NativePortalFixture.h"
#include "online/twlive/native/PortalAvatarChooser.h"
#include "online/twlive/native/PortalSocialScreens.h"
#include "platform/image/PngDecoder.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImagePicker.h"
#include "platform/ui/Popover.h"
#include "support/LogCapture.h"
#include "support/PngWriter.h"

namespace portaltest {
namespace {

// A photo of 1000 × 500: its top half red, its bottom half blue.
platform::Image TwoColourPhoto() {
    testsupport::PngImage image;
    image.width = 1000;
    image.height = 500;
    image.colorType = 2;
    for (uint32_t row = 0; row < image.height; ++row)
        for (uint32_t column = 0; column < image.width; ++column) {
            const bool top = row < image.height / 2;
            image.rows.insert(image.rows.end(), {uint8_t(top ? 255 : 0), 0, uint8_t(top ? 0 : 255)});
        }
    std::string error;
    return platform::decodePng(testsupport::encodePng(image), error);
}

// A photo of 80 × 40 of one colour, as the user's edit of a picture.
platform::Image SolidPhoto(uint8_t r, uint8_t g, uint8_t b) {
    std::string error;
    return platform::decodePng(testsupport::encodeSolidRgbPng(80, 40, r, g, b), error);
}

// The colour of a pixel of an uploaded 64 × 64 PNG.
std::vector<int> UploadedPixel(const std::string& png, int x, int y) {
    std::string error;
    const platform::Image sent = platform::decodePng(png, error);
    if (sent.width != 64 || sent.height != 64) return {};
    const size_t at = (size_t(y) * 64 + size_t(x)) * 4;
    return {sent.rgba[at], sent.rgba[at + 1], sent.rgba[at + 2]};
}

class PortalAvatarTest : public NativePortalTest {
protected:
    void SetUp() override {
        NativePortalTest::SetUp();
        platform::resetImagePicker();
        Serve("POST", "/twlive/", Page("Home"));
        Open(Phone());
        Phone().setSocialActions(&social_);
    }
    void TearDown() override {
        platform::resetImagePicker();
        NativePortalTest::TearDown();
    }
    // The pad's portal too, with its own social screens.
    void OpenPad() {
        Open(Pad());
        Pad().setSocialActions(&padSocial_);
    }
    std::vector<std::string> uploads_;
    twlive::PortalSocialScreens social_{Phone(),
                                        [this](std::string png) { uploads_.push_back(std::move(png)); }};
    twlive::PortalSocialScreens padSocial_{Pad(),
                                           [this](std::string png) { uploads_.push_back(std::move(png)); }};
};

TEST_F(PortalAvatarTest, APickedPhotoIsUploadedAsAnUprightStretched64By64Png) {
    Click(Phone(), Address("/twlive/account/signal-choose-photo"));
    ASSERT_NE(platform::shownImagePicker(), nullptr);
    EXPECT_EQ(platform::shownImagePicker()->sourceType(), platform::ImagePickerSource::PhotoLibrary);
    EXPECT_EQ(social_.avatarChooser()->view().superview(), Phone().subScreenContainer());
    const platform::Image photo = TwoColourPhoto();
    ASSERT_EQ(photo.width, 1000);
    ASSERT_TRUE(platform::pickImage(photo));
    EXPECT_EQ(social_.avatarChooser()->view().superview(), nullptr);
    ASSERT_EQ(uploads_.size(), 1u);
    std::string error;
    const platform::Image sent = platform::decodePng(uploads_[0], error);
    ASSERT_EQ(sent.width, 64) << error;
    ASSERT_EQ(sent.height, 64);
    auto pixel = [&](int x, int y) {
        const size_t at = (size_t(y) * 64 + size_t(x)) * 4;
        return std::vector<int>{sent.rgba[at], sent.rgba[at + 1], sent.rgba[at + 2]};
    };
    for (int x : {0, 63}) {
        EXPECT_EQ(pixel(x, 0), (std::vector<int>{255, 0, 0})) << x;
        EXPECT_EQ(pixel(x, 31), (std::vector<int>{255, 0, 0})) << x;
        EXPECT_EQ(pixel(x, 32), (std::vector<int>{0, 0, 255})) << x;
        EXPECT_EQ(pixel(x, 63), (std::vector<int>{0, 0, 255})) << x;
    }
}

TEST_F(PortalAvatarTest, ACancelledPickUploadsNothingAndKeepsTheLastPicture) {
    ASSERT_TRUE(social_.startPhotoPicker(false));
    ASSERT_TRUE(platform::pickImage(TwoColourPhoto()));
    ASSERT_TRUE(social_.startPhotoPicker(false));
    // The picker comes down over the first window (the portal's sub-screens without one) and goes
    // by revealing it from the bottom.
    const platform::View& window =
        platform::windows().empty() ? *Phone().subScreenContainer() : *platform::windows().front();
    ASSERT_FALSE(window.transitions().empty());
    const size_t before = window.transitions().size();
    const platform::ViewTransition& comeIn = window.transitions().back();
    EXPECT_EQ(comeIn.type, platform::ViewTransition::Type::MoveIn);
    EXPECT_EQ(comeIn.from, platform::ViewTransition::From::Top);
    EXPECT_EQ(comeIn.timing, platform::ViewTransition::Timing::EaseInEaseOut);
    EXPECT_EQ(comeIn.key, "avatar");
    ASSERT_TRUE(platform::cancelImagePicker());
    ASSERT_EQ(window.transitions().size(), before + 1);
    const platform::ViewTransition& goAway = window.transitions().back();
    EXPECT_EQ(goAway.type, platform::ViewTransition::Type::Reveal);
    EXPECT_EQ(goAway.from, platform::ViewTransition::From::Bottom);
    EXPECT_EQ(goAway.timing, platform::ViewTransition::Timing::EaseOut);
    EXPECT_EQ(goAway.duration, 0.3);
    EXPECT_EQ(goAway.key, "");
    EXPECT_EQ(uploads_.size(), 1u);
    EXPECT_EQ(social_.avatarChooser()->myImage().width, 64);
    EXPECT_EQ(social_.avatarChooser()->view().superview(), nullptr);
    EXPECT_FALSE(social_.avatarChooser()->isPicking());
}

TEST_F(PortalAvatarTest, WithoutACameraTheCameraSignalAlertsAndShowsNoPicker) {
    platform::setImagePickerSources(true, false);
    Click(Phone(), Address("/twlive/account/signal-user-camera"));
    EXPECT_EQ(platform::shownImagePicker(), nullptr);
    ASSERT_EQ(platform::shownAlerts().size(), 1u);
    EXPECT_EQ(platform::shownAlerts().front()->message(), "Your device does not have a Camera");
    EXPECT_EQ(social_.avatarChooser()->view().superview(), nullptr);
    // With a camera it takes a photo; without a library nothing starts.
    platform::setImagePickerSources(true, true);
    ASSERT_TRUE(social_.startPhotoPicker(true));
    EXPECT_EQ(platform::shownImagePicker()->sourceType(), platform::ImagePickerSource::Camera);
    platform::resetImagePicker();
    platform::setImagePickerSources(false, true);
    EXPECT_FALSE(social_.startPhotoPicker(false));
}

TEST_F(PortalAvatarTest, ThePhoneUploadsThePictureAsEditedAndThePadAsItIs) {
    OpenPad();
    const struct {
        twlive::PortalSocialScreens* social;
        std::vector<int> uploaded;
    } twins[] = {{&social_, {0, 200, 0}}, {&padSocial_, {255, 0, 0}}};
    for (const auto& twin : twins) {
        uploads_.clear();
        ASSERT_TRUE(twin.social->startPhotoPicker(false));
        ASSERT_TRUE(platform::shownImagePicker()->allowsEditing());
        ASSERT_TRUE(platform::pickImage(TwoColourPhoto(), SolidPhoto(0, 200, 0)));
        ASSERT_EQ(uploads_.size(), 1u);
        EXPECT_EQ(UploadedPixel(uploads_[0], 10, 10), twin.uploaded);
    }
    // Without an edit the phone too takes the picture as it is.
    uploads_.clear();
    ASSERT_TRUE(social_.startPhotoPicker(false));
    ASSERT_TRUE(platform::pickImage(TwoColourPhoto()));
    ASSERT_EQ(uploads_.size(), 1u);
    EXPECT_EQ(UploadedPixel(uploads_[0], 10, 10), (std::vector<int>{255, 0, 0}));
}

TEST_F(PortalAvatarTest, OnThePadThePickerComesInAPopoverThatATouchOutsideCloses) {
    OpenPad();
    EXPECT_TRUE(social_.startPhotoPicker(false));
    EXPECT_EQ(platform::shownPopover(), nullptr); // the phone shows the picker in its view
    ASSERT_TRUE(platform::cancelImagePicker());

    ASSERT_TRUE(padSocial_.startPhotoPicker(false));
    platform::PopoverController* popover = platform::shownPopover();
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(&popover->content(), platform::shownImagePicker());
    EXPECT_EQ(popover->presentedFrom(), (platform::Rect{0, 0, 0, 0}));
    EXPECT_FALSE(popover->presentedAnimated());
    const platform::View* over =
        platform::windows().empty() ? Pad().subScreenContainer() : platform::windows().front();
    EXPECT_EQ(popover->presentedIn(), over);
    EXPECT_EQ(padSocial_.avatarChooser()->view().superview(), Pad().subScreenContainer());

    testsupport::LogCapture log;
    ASSERT_TRUE(platform::touchOutsidePopover());
    EXPECT_TRUE(log.contains(twf::kStandardOutput, "mata"));
    EXPECT_EQ(platform::shownPopover(), nullptr);
    EXPECT_EQ(platform::shownImagePicker(), nullptr);
    EXPECT_EQ(padSocial_.avatarChooser()->popover(), nullptr);
    EXPECT_FALSE(padSocial_.avatarChooser()->isPicking());
    EXPECT_EQ(padSocial_.avatarChooser()->view().superview(), nullptr);
    EXPECT_TRUE(uploads_.empty());
    EXPECT_FALSE(platform::pickImage(TwoColourPhoto())); // nothing is left to pick from

    // A pick closes the popover with its animation.
    ASSERT_TRUE(padSocial_.startPhotoPicker(false));
    popover = platform::shownPopover();
    ASSERT_NE(popover, nullptr);
    ASSERT_TRUE(platform::pickImage(TwoColourPhoto()));
    EXPECT_FALSE(popover->isPopoverVisible());
    EXPECT_TRUE(popover->dismissedAnimated());
    EXPECT_EQ(platform::shownPopover(), nullptr);
    EXPECT_EQ(uploads_.size(), 1u);
}

TEST_F(PortalAvatarTest, WhileThePhotoGoesUpTheEditButtonIsAwayAndTheIndicatorWaitsHalfASecond) {
    const twlive::PortalViews& views = *Phone().views();
    ASSERT_TRUE(social_.startPhotoPicker(false));
    Phone().setBrowserHaveActivity(true);
    ASSERT_TRUE(platform::pickImage(TwoColourPhoto()));
    EXPECT_EQ(views.edit.superview(), nullptr);
    EXPECT_EQ(views.editLabel.superview(), nullptr);
    EXPECT_TRUE(views.indicator.isHidden());
    EXPECT_FALSE(views.indicator.isAnimating());
    RunFor(0.45);
    EXPECT_FALSE(views.indicator.isAnimating());
    RunFor(0.1);
    EXPECT_TRUE(views.indicator.isAnimating());
    // The upload's answer, from the state machine's loop thread, ends it on the main thread.
    twliveViewController::sharedSingleton()->avatarUploadEnded();
    ASSERT_TRUE(RunUntil([&] { return views.edit.superview() != nullptr; }));
    EXPECT_EQ(views.edit.superview(), &views.content);
    EXPECT_EQ(views.editLabel.superview(), &views.content);
    EXPECT_FALSE(views.indicator.isAnimating());
    Phone().setBrowserHaveActivity(false);
}

} // namespace
} // namespace portaltest
