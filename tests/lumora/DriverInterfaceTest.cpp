/*
 * Checks the parts of the driver interface around drawing: what the null driver reports about
 * itself, how resume listeners are told, which texture descriptions are refused, and how
 * rectangles are converted on a turned screen. Log messages are part of the expected results, so a
 * CapturingLogger is set up before the call under test and its entries are compared afterwards.
 * The texture and orientation tests run through tables whose rows hold the input and the expected
 * outcome.
 */
#include "EngineEnvironment.h"
#include "lumora/video/NullDriver.h"
#include "lumora/video/ScreenOrientation.h"
#include "support/CapturingLogger.h"
#include "support/RecordingVideoDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::video;
using Entry = testsupport::CapturingLogger::Entry;

TEST(NullDriverTest, AnnouncesItselfAtInformationLevel) {
    // Has to exist before the driver is created, because the two lines are written during
    // creation. The whole list is compared, so an additional message would fail the test too.
    testsupport::CapturingLogger log;
    const boost::intrusive_ptr<IVideoDriver> driver = createNullDriver(nullptr);
    ASSERT_TRUE(driver);
    EXPECT_EQ(driver->getName(), "NullDriver");
    EXPECT_EQ(driver->getVendor(), "Not available on this driver.");
    EXPECT_EQ(log.entries,
              (std::vector<Entry>{{1, "    Driver : Null", ""}, {1, "    Renderer : NullDriver", ""}}));
}

TEST(NullDriverTest, AnswersItsReservedValueAndConstant) {
    const boost::intrusive_ptr<IVideoDriver> driver = createNullDriver(nullptr);
    EXPECT_EQ(driver->getReservedValue(), 0u);
    EXPECT_EQ(driver->getDriverConstant(), 5u);
}

// Notes each resume; the first one told removes the second listener and itself.
struct ResumeNoter : IDriverResumeListener {
    ResumeNoter(std::vector<int>& log, int number) : log(log), number(number) {}
    void onResume() override {
        log.push_back(number);
        // Changes the listener list while notifyResume is still working through it, which is the
        // situation the second half of the test needs.
        if (removeOnResume) {
            driver->removeResumeListener(removeOnResume);
            driver->removeResumeListener(this);
        }
    }
    // A reference to the test's list, shared by all noters, so the numbers appear in the order in
    // which the listeners were told.
    std::vector<int>& log;
    int number;
    // Must be set whenever removeOnResume is set, since onResume then calls through it. It stays
    // null for noters that remove nothing.
    IVideoDriver* driver = nullptr;
    IDriverResumeListener* removeOnResume = nullptr;
};

TEST(NullDriverTest, ResumeListenersAreToldInTheOrderTheyCame) {
    const boost::intrusive_ptr<IVideoDriver> driver = createNullDriver(nullptr);
    std::vector<int> log;
    ResumeNoter first(log, 1), second(log, 2), third(log, 3);
    // Registered as 2, 1, 3, so that the expected {2, 1} follows from the order of registration
    // and cannot come from the numbers or the order of construction.
    for (ResumeNoter* noter : {&second, &first, &third})
        driver->addResumeListener(noter);
    driver->removeResumeListener(&third);
    driver->notifyResume();
    EXPECT_EQ(log, (std::vector<int>{2, 1}));

    // A listener that removes another while it is told: the removed one is not told.
    log.clear();
    // Listener 2 is told first and removes 1, which is still waiting, and then itself. The round
    // therefore logs just 2, and with 3 removed earlier the next round finds nobody.
    second.driver = driver.get();
    second.removeOnResume = &first;
    driver->notifyResume();
    EXPECT_EQ(log, (std::vector<int>{2}));
    log.clear();
    driver->notifyResume();
    EXPECT_TRUE(log.empty());
}

class TextureValidationTest : public lumoratest::EngineTest {
protected:
    // The defaults describe a flat texture of four bytes per pixel, which is the basis of the size
    // limits worked out in the table.
    STextureDesc desc(uint32_t type, uint32_t width, uint32_t height, uint32_t depth = 1,
                      E_PIXEL_FORMAT format = EPF_R8G8B8A8) {
        STextureDesc made;
        made.Type = type;
        made.Width = width;
        made.Height = height;
        made.Depth = depth;
        made.PixelFormat = format;
        return made;
    }

    static STextureDesc mipmapped(STextureDesc made) {
        made.HasMipmaps = true;
        return made;
    }

    testsupport::RecordingVideoDriver driver;
};

TEST_F(TextureValidationTest, TheFirstFailedCheckIsLoggedAndNothingIsMade) {
    struct Case {
        const char* what;
        uint64_t capabilities; // besides 2D
        STextureDesc desc;
        const char* message; // null: accepted
        int32_t maxSide = 0; // the driver's maximum texture size, 0 for none
    };
    // The capability for a texture type sits at the 1D bit plus the type's number. The 64-bit one
    // keeps the shift valid for bits from 32 up.
    const uint64_t cap3D = uint64_t(1) << (EVDC_TEXTURE_1D + ETT_3D);
    const uint64_t capRect = uint64_t(1) << (EVDC_TEXTURE_1D + ETT_RECTANGLE);
    const uint64_t nonSquare = uint64_t(1) << EVDC_NON_SQUARE_TEXTURES;
    const uint64_t npot = uint64_t(1) << EVDC_NPOT_TEXTURES;
    // The size rows sit around the 32-bit limit. 32768 x 32768 x 4 is 4294967296, one more than 32
    // bits hold; one row less gives 4294836224, which fits until mipmaps add about a third. Cube
    // maps count six faces, here 6 x 1 GiB, and RGBA32F takes 16 bytes: 65536 x 8192 x 16 is 8
    // GiB. In the compressed row, width 6 is no multiple of 4. The row with all capability bits
    // set shows that an unnamed type is refused regardless of them.
    const Case cases[] = {
        {"3D without non-square", cap3D, desc(ETT_3D, 64, 64, 32),
         "adding texture t: non square dimension for 3D type not supported (provided: 64x64x32)"},
        {"3D type off", 0, desc(ETT_3D, 64, 64, 64), "adding texture t: 3D type not supported"},
        {"type 255", 0, desc(255, 4, 4), "adding texture t: unknown type not supported"},
        {"type past the named ones", ~uint64_t(0), desc(ETT_COUNT + 10, 4, 4),
         "adding texture t: unknown type not supported"},
        {"zero width", 0, desc(ETT_2D, 0, 8, 1),
         "adding texture t: null dimension not supported (provided: 0x8x1)"},
        {"rectangle with non-square", capRect | nonSquare, desc(ETT_RECTANGLE, 100, 30), nullptr},
        {"rectangle without non-square", capRect, desc(ETT_RECTANGLE, 100, 30),
         "adding texture t: non square dimension for Rectangle type not supported (provided: 100x30x1)"},
        {"square rectangle skips power of two", capRect, desc(ETT_RECTANGLE, 30, 30), nullptr},
        {"non power of two", nonSquare, desc(ETT_2D, 48, 32),
         "adding texture t: non power-of-two dimension not supported (provided: 48x32x1)"},
        {"non power of two allowed", nonSquare | npot, desc(ETT_2D, 48, 32), nullptr},
        {"compressed blocks", nonSquare | npot, desc(ETT_2D, 6, 8, 1, EPF_COMPRESSED_RGB_S3TC_DXT1),
         "adding texture t: texture size is not a multiple of its pixel format's (COMPRESSED_RGB_S3TC_DXT1) "
         "block size (4x4x1)"},
        {"format past the table", 0, desc(ETT_2D, 8, 8, 1, E_PIXEL_FORMAT(EPF_COUNT + 3)),
         "adding texture t: texture size is not a multiple of its pixel format's (unknown) block size "
         "(0x0x0)"},
        {"above the driver's maximum", 0, desc(ETT_2D, 65536, 65536),
         "adding texture t: size 65536x65536 above the driver's maximum (4096x4096)", 4096},
        {"one side above the driver's maximum", nonSquare, desc(ETT_2D, 4096, 8192),
         "adding texture t: size 4096x8192 above the driver's maximum (4096x4096)", 4096},
        {"at the driver's maximum", 0, desc(ETT_2D, 4096, 4096), nullptr, 4096},
        // Without a maximum the data must still fit the texture's 32-bit sizes.
        {"16 GiB", 0, desc(ETT_2D, 65536, 65536),
         "adding texture t: texture data too large (65536x65536x1 R8G8B8A8)"},
        {"4 GiB", 0, desc(ETT_2D, 32768, 32768),
         "adding texture t: texture data too large (32768x32768x1 R8G8B8A8)"},
        {"4 GiB less a row", nonSquare | npot, desc(ETT_2D, 32768, 32767), nullptr},
        {"4 GiB less a row with mipmaps", nonSquare | npot, mipmapped(desc(ETT_2D, 32768, 32767)),
         "adding texture t: texture data too large (32768x32767x1 R8G8B8A8)"},
        {"six 1 GiB cube faces", uint64_t(1) << (EVDC_TEXTURE_1D + ETT_CUBE_MAP),
         desc(ETT_CUBE_MAP, 16384, 16384),
         "adding texture t: texture data too large (16384x16384x1 R8G8B8A8)"},
        {"3D of 8 GiB", cap3D | nonSquare | npot, desc(ETT_3D, 65536, 1, 8192, EPF_RGBA32F),
         "adding texture t: texture data too large (65536x1x8192 RGBA32F)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new driver for each row keeps the capabilities of one row from reaching the next.
        testsupport::RecordingVideoDriver fresh;
        for (uint32_t bit = 0; bit < 64; ++bit)
            if (c.capabilities >> bit & 1) fresh.setCapability(bit, true);
        fresh.setMaxTextureSize({c.maxSide, c.maxSide});
        // Created after the driver, so that messages from building it stay out of entries, and
        // before createTexture, whose messages are wanted.
        testsupport::CapturingLogger log;
        const boost::intrusive_ptr<ITexture> made = fresh.createTexture("t", c.desc);
        if (c.message) {
            EXPECT_FALSE(made);
            // Exactly one entry is expected, so checking has to stop at the first failure even
            // where a description breaks several rules.
            EXPECT_EQ(log.entries, (std::vector<Entry>{{3, c.message, ""}}));
        } else {
            EXPECT_TRUE(made);
            for (const Entry& entry : log.entries)
                EXPECT_LT(entry.level, ELL_ERROR) << entry.text;
        }
    }
}

TEST(ScreenOrientationTest, AQuarterTurnMapsTheLogicalRectangleOntoTheTurnedSurface) {
    SScreenWindow window;
    window.Width = 480;
    window.Height = 320;
    window.Orientation = 1;
    // Logical Y becomes physical X, and physical Y is 480 minus logical X. The X range 0 to 100
    // thus turns into 380 to 480, with its ends swapped so that the upper left corner keeps the
    // smaller values.
    EXPECT_EQ(toPhysical(window, core::recti(0, 0, 100, 50)), core::recti(0, 380, 50, 480));
    EXPECT_EQ(toLogical(window, core::recti(0, 380, 50, 480)), core::recti(0, 0, 100, 50));
    window.Orientation = 0;
    EXPECT_EQ(toPhysical(window, core::recti(3, 4, 5, 6)), core::recti(3, 4, 5, 6));
}

TEST(ScreenOrientationTest, EveryTurnOfAWindowRoundTrips) {
    // Worked by hand for the window (10, 20) of 300 x 200 in a 320 x 240 surface.
    struct Case {
        int32_t orientation;
        core::recti physical;
    };
    const core::recti logical(5, 7, 45, 27);
    // The origin is added first, giving (15, 27, 55, 47). Turn 1 keeps Y as the new X and takes
    // 320 - 55 = 265 and 320 - 15 = 305. Turn 2 mirrors both axes, with 240 - 47 = 193 and 240 -
    // 27 = 213. Turn 3 uses those two as X and keeps 15 to 55 as Y.
    const Case cases[] = {
        {0, core::recti(15, 27, 55, 47)},
        {1, core::recti(27, 265, 47, 305)}, // (sy, TW - sx)
        {2, core::recti(265, 193, 305, 213)},
        {3, core::recti(193, 15, 213, 55)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        SScreenWindow window;
        window.Width = 300;
        window.Height = 200;
        window.OriginX = 10;
        window.OriginY = 20;
        // The extra sizes complete the surface, 300 + 20 by 200 + 40. The turns mirror within
        // these totals, not within the window's own size.
        window.ExtraWidth = 20;
        window.ExtraHeight = 40;
        window.Orientation = c.orientation;
        EXPECT_EQ(toPhysical(window, logical), c.physical);
        EXPECT_EQ(toLogical(window, c.physical), logical);
    }
}

} // namespace
