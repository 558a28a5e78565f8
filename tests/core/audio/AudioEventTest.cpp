// Audio events: one registered type, sent at once through the application's event manager.
#include "core/audio/AudioEvent.h"
#include "support/TestApp.h"
#include "twf/event/EventManager.h"

#include <gtest/gtest.h>

namespace {

using core::audio::AudioEvent;

// Records name and position by value, since the tests send the same event object again with other
// contents. Returning true marks the event as handled.
struct Received : twf::EventReceiver {
    bool onEvent(twf::CoreEvent& event) override {
        if (event.type != AudioEvent::GetType()) return false;
        const auto& audio = static_cast<const AudioEvent&>(event);
        names.push_back(audio.GetSoundName());
        positions.push_back({audio.GetPosition()[0], audio.GetPosition()[1], audio.GetPosition()[2]});
        return true;
    }
    std::vector<std::string> names;
    std::vector<std::vector<float>> positions;
};

class AudioEventTest : public ::testing::Test {
protected:
    AudioEventTest() {
        // Building an event registers the type, which has to happen before the next line asks for
        // its number. The object has no other use.
        const AudioEvent registering;
        app.getEventManager().addEventReceiver(&received, 0, {AudioEvent::GetType()});
    }
    // The manager holds a plain pointer to received, which is destroyed before app because it is
    // declared after it; the receiver has to be taken out first.
    ~AudioEventTest() override { app.getEventManager().removeEventReceiver(&received); }
    testsupport::TestApp app;
    Received received;
};

TEST_F(AudioEventTest, EveryEventCarriesTheOneRegisteredType) {
    const AudioEvent a("EVT_A");
    const AudioEvent b;
    EXPECT_GE(AudioEvent::GetType(), 1000);
    EXPECT_EQ(a.type, AudioEvent::GetType());
    EXPECT_EQ(b.type, AudioEvent::GetType());
    EXPECT_EQ(a.flags, 0);
    ASSERT_NE(app.getEventManager().findType(AudioEvent::GetType()), nullptr);
    EXPECT_STREQ(app.getEventManager().findType(AudioEvent::GetType())->name.c_str(), AudioEvent::kTypeName);
}

// A position given to PostAt holds for that one sending. The plain Post that follows on the same
// object must not repeat 1, 2, 3.
TEST_F(AudioEventTest, APlainPostAfterAPositionedOneSendsTheOrigin) {
    AudioEvent event("EVT_A");
    EXPECT_NE(event.PostAt(1.0f, 2.0f, 3.0f), 0);
    EXPECT_NE(event.Post(), 0);
    EXPECT_EQ(received.names, (std::vector<std::string>{"EVT_A", "EVT_A"}));
    EXPECT_EQ(received.positions, (std::vector<std::vector<float>>{{1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 0.0f}}));
}

// Both calls answer nonzero although nothing arrives, so the result does not tell whether an event
// was sent. The x of 0 shows that PostAt did not leave its 4 behind.
TEST_F(AudioEventTest, AnEventWithoutANameIsNeverSentAndKeepsItsPosition) {
    AudioEvent event;
    EXPECT_NE(event.PostAt(4.0f, 5.0f, 6.0f), 0);
    EXPECT_NE(event.Post(), 0);
    EXPECT_TRUE(received.names.empty());
    EXPECT_EQ(event.GetX(), 0.0f);
}

} // namespace
