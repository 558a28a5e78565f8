#include "CameraFixture.h"

#include <boost/make_shared.hpp>

#include "engine/camera/FlyCamera.h"
#include "engine/camera/TransitionCamera.h"

using gametest::ExpectNear;
using Vector = lumora::core::vector3df;

namespace {

class TransitionCameraTest : public gametest::CameraTest {
protected:
    TransitionCameraTest() : from(new FlyCamera()), camera(new TransitionCamera()) {
        from->setPosition(Vector(0.0f, 0.0f, 0.0f));
        from->setTarget(Vector(0.0f, 0.0f, 10.0f));
        from->updateAbsoluteTransformation();
    }

    boost::intrusive_ptr<FlyCamera> from;
    boost::intrusive_ptr<TransitionCamera> camera;
};

TEST_F(TransitionCameraTest, StartLooksAheadAndTheLookSlidesToTheGoalsLine) {
    // Way of 10 along x, look-ahead 0.5: the first look-at point is 5 ahead of the start.
    camera->Start(*from, Vector(10.0f, 0.0f, 10.0f), Vector(10.0f, 0.0f, 0.0f), 0.5f, 1.0f, 0.0f);
    EXPECT_FALSE(camera->IsFinished());
    ExpectNear(camera->getTarget(), Vector(0.0f, 0.0f, 5.0f));
    camera->Update(5); // ease 0: full speed, half the way
    ExpectNear(camera->getPosition(), Vector(5.0f, 0.0f, 0.0f));
    // Half-way between (0, 0, 5) and the final look (10, 0, 1).
    ExpectNear(camera->getTarget(), Vector(5.0f, 0.0f, 3.0f));
}

TEST_F(TransitionCameraTest, SpeedNeverFallsBelowTheFloor) {
    struct Case {
        float startX; // where the camera stands on the way of 10 along x
        float expectedX;
    };
    // Speed 1 unit/ms, ease distance 4, 1 ms per update.
    const Case cases[] = {
        {0.0f, 0.1f}, // at the start: the floor
        {2.0f, 2.5f}, // 2 done: half speed
        {5.0f, 6.0f}, // in the middle: full speed
        {9.8f, 9.9f}, // 0.2 before the goal: the floor again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startX);
        camera->Start(*from, Vector(10.0f, 0.0f, 10.0f), Vector(10.0f, 0.0f, 0.0f), 0.0f, 1.0f, 4.0f);
        camera->setPosition(Vector(c.startX, 0.0f, 0.0f));
        camera->Update(1);
        EXPECT_NEAR(camera->getPosition().X, c.expectedX, 1e-5f);
    }
}

TEST_F(TransitionCameraTest, ListenerRunsOnceOneUpdateAfterArrival) {
    auto listener = boost::make_shared<gametest::CountingListener>();
    auto dropped = boost::make_shared<gametest::CountingListener>();
    camera->SetListener(dropped);
    camera->Start(*from, Vector(0.0f, 0.0f, 10.0f), Vector(0.0f, 0.0f, 0.0f), 0.4f, 0.003f, 0.3f);
    camera->SetListener(listener);
    camera->Update(16); // the goal is the start: arrives at once
    EXPECT_EQ(listener->calls, 0);
    EXPECT_FALSE(camera->IsFinished());
    ExpectNear(camera->getTarget(), Vector(0.0f, 0.0f, 1.0f));
    camera->Update(16);
    EXPECT_EQ(listener->calls, 1);
    EXPECT_TRUE(camera->IsFinished());
    camera->Update(16);
    camera->Update(16);
    EXPECT_EQ(listener->calls, 1);
    EXPECT_EQ(dropped->calls, 0);
}

TEST_F(TransitionCameraTest, StartFromTakesTheFieldOfViewAndTheOtherCamerasPlace) {
    boost::intrusive_ptr<FlyCamera> to(new FlyCamera());
    to->setPosition(Vector(3.0f, 4.0f, 0.0f));
    to->setTarget(Vector(3.0f, 0.0f, 0.0f));
    to->updateAbsoluteTransformation();
    from->setFovy(0.5f);
    camera->StartFrom(*from, *to, 0.0f, 100.0f, 0.0f);
    EXPECT_FLOAT_EQ(camera->getFovy(), 0.5f);
    camera->Update(1);
    ExpectNear(camera->getPosition(), Vector(3.0f, 4.0f, 0.0f));
    ExpectNear(camera->getTarget(), Vector(3.0f, 3.0f, 0.0f));
}

} // namespace
