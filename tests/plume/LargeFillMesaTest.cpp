// A fill whose tessellation passes what 16-bit indices reach, drawn on the Mesa screen.
#include "PlumeScreen.h"

#include "lumora/EngineEnvironment.h"

#include "plume/base/Clock.h"
#include "plume/base/CxForm.h"
#include "plume/base/Matrix.h"
#include "plume/render/FillStyle.h"
#include "plume/render/MeshSet.h"
#include "support/PlumeRecordingHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Pixel = testsupport::MesaScreen::Pixel;

constexpr int32_t kLargeFillSize = 64;
// Has to equal the colour SetUp starts the screen with, as the corners are compared with it.
const Pixel kLargeFillClear{10, 20, 200};
const Pixel kLargeFillRed{255, 0, 0};

class LargeFillMesaTest : public lumoratest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(screen_->start(kLargeFillSize, kLargeFillSize, lumora::video::SColor(10, 20, 200, 255)));
        // A still clock: the fill is drawn whole however long a busy machine takes to tessellate it.
        plume::setMillisecondClock([] { return int64_t(0); });
    }
    void TearDown() override {
        plume::setMillisecondClock(nullptr);
        // The screen goes before the base class takes the engine down, the reverse of the order in
        // SetUp.
        screen_.reset();
        EngineTest::TearDown();
    }

    std::unique_ptr<plumetest::PlumeScreen> screen_{new plumetest::PlumeScreen};
};

// A disc of 70,000 straight edges, radius 28 pixels around the screen's centre: every part of it is red,
// the corners stay clear.
TEST_F(LargeFillMesaTest, AFillOfSeventyThousandPointsIsDrawnWhole) {
    // More than 65,535, the highest value a 16-bit index can hold.
    constexpr int kPoints = 70000;
    // Twenty twips make a pixel: the centre is at 640 and the radius is 560, so the outline starts
    // at x = 1200, which is pixel 60.
    constexpr double kCentre = 32 * 20, kRadius = 28 * 20; // twips
    plume::ShapePath disc;
    // Fill numbers count from 1, so this one is fills[0] below.
    disc.rightFill = 1;
    disc.ax = float(kCentre + kRadius);
    disc.ay = float(kCentre);
    // Runs up to and including kPoints, whose angle is a full turn, so the last edge ends where
    // the outline began, within float rounding.
    for (int i = 1; i <= kPoints; ++i) {
        const double angle = 2 * M_PI * i / kPoints;
        const float x = float(kCentre + kRadius * std::cos(angle)),
                    y = float(kCentre + kRadius * std::sin(angle));
        // The control point and the end point are the same, which makes the edge straight.
        disc.edges.push_back({x, y, x, y});
    }
    plume::ShapeGeometry shape;
    shape.fillStyleCount = 1;
    shape.paths.push_back(disc);
    testsupport::PlumeRecordingHost host;
    plume::MeshSet set;
    plume::MeshSet::tesselate(&set, shape, 1);
    std::vector<plume::FillStyle> fills(1);
    fills[0].color = plume::Color{255, 0, 0, 255};
    screen_->beginFrame();
    set.display(plume::Matrix(), plume::CxForm(), fills, {});
    screen_->handler().endDisplay();
    // The library logged nothing to the host, so the fill was not drawn with a complaint.
    EXPECT_TRUE(host.lines.empty());
    const std::vector<Pixel> pixels = screen_->read();
    EXPECT_TRUE(testsupport::near(screen_->at(pixels, 32, 32), kLargeFillRed, 2));
    // The directions are about 5.6 degrees apart, so a missing wedge wider than that is hit by at
    // least one of them.
    for (int step = 0; step < 64; ++step) {
        const double angle = 2 * M_PI * step / 64;
        // Rounding both coordinates moves a sample by at most about 0.71 pixel, so even the one at
        // 26 stays inside the radius of 28, clear of the edge.
        for (double r : {10.0, 20.0, 26.0}) {
            const int x = int(std::lround(32 + r * std::cos(angle))),
                      y = int(std::lround(32 + r * std::sin(angle)));
            EXPECT_TRUE(testsupport::near(screen_->at(pixels, x, y), kLargeFillRed, 2)) << x << "," << y;
        }
    }
    // The two values give all four corners, each more than 43 pixels from the centre and so well
    // outside the disc.
    for (int corner : {0, 63}) {
        EXPECT_TRUE(testsupport::near(screen_->at(pixels, corner, corner), kLargeFillClear, 2));
        EXPECT_TRUE(testsupport::near(screen_->at(pixels, corner, 63 - corner), kLargeFillClear, 2));
    }
}

} // namespace
