/*
 * Checks the event manager from registration to delivery, and the serializer that turns records
 * into bytes. A type gets a number and an index; a sent record goes straight to the receivers in
 * order of priority, while a posted one is copied by its registered size and waits for
 * dispatchQueuedEvents. Type numbers are written into slots that belong to the caller and outlive
 * a manager, which the last tests cover with two managers in a row. Orientation and serializer
 * tests need an application, since they depend on its allowed orientations, window size and input
 * devices.
 */
#include "twf/event/EventManager.h"
#include "support/AppFixture.h"
#include "support/RecordingReceiver.h"
#include "support/TestApp.h"
#include "twf/event/EventSerializer.h"
#include "twf/input/Gamepad.h"
#include "twf/input/InputEvents.h"
#include "twf/input/Keyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testsupport::RecordingReceiver;

// The record is zeroed first, so its flags are 0 unless a test sets them.
twf::CoreEvent header(uint16_t type) {
    twf::CoreEvent event{};
    event.type = type;
    return event;
}

TEST(EventManagerTest, BuiltInTypesTakeIndexesZeroToTwentyOneAndNamesWithTheirNumber) {
    twf::EventManager manager;
    const twf::EventManager::TypeInfo* orientation = manager.findType(twf::AET_ORIENTATION);
    ASSERT_NE(orientation, nullptr);
    EXPECT_EQ(orientation->name, "twf::AET_ORIENTATION#100");
    EXPECT_EQ(orientation->index, 0);
    EXPECT_EQ(manager.findType(twf::AET_DISPLAY)->index, 2);
    EXPECT_EQ(manager.findType(twf::IET_MOUSE_BTN_DOWN)->index, 3);
    EXPECT_EQ(manager.findType(twf::IET_TOUCHPAD_CANCELLED)->name, "twf::IET_TOUCHPAD_CANCELLED#218");
    EXPECT_EQ(manager.findType(twf::IET_TOUCHPAD_CANCELLED)->index, 21);
    EXPECT_EQ(manager.findType(103), nullptr);
    // The serializer is attached to the types it writes, and only to them.
    const std::vector<uint16_t> serialized = {100, 101, 200, 201, 202, 203, 204,
                                              205, 211, 212, 213, 215, 216, 217};
    // The walk covers the whole range of built-in numbers; gaps such as 103 have no entry and are
    // passed over.
    for (uint16_t type = 100; type <= 218; ++type) {
        const twf::EventManager::TypeInfo* info = manager.findType(type);
        if (!info) continue;
        const bool expected = std::find(serialized.begin(), serialized.end(), type) != serialized.end();
        EXPECT_EQ(info->serializer != nullptr, expected) << type;
    }
}

TEST(EventManagerTest, RecordsOfASendOnlyTypeAreSentButNeverQueued) {
    twf::EventManager manager;
    // -1 marks a slot without a number; registering writes the new number into it.
    int32_t owning = -1;
    manager.registerEventType(owning, "Owning", 64);
    manager.markSendOnly(owning);
    EXPECT_TRUE(manager.findType(owning)->sendOnly);
    RecordingReceiver receiver;
    manager.addEventReceiver(&receiver, 200, {});
    twf::CoreEvent event = header(uint16_t(owning));
    manager.sendEvent(event);
    EXPECT_EQ(receiver.records.size(), 1u);
#ifdef NDEBUG
    // With assertions compiled out the record is dropped, so the count stays at the one that was
    // sent.
    manager.postEvent(event);
    manager.dispatchQueuedEvents();
    EXPECT_EQ(receiver.records.size(), 1u) << "the posted copy is dropped";
#else
    // The death test posts in a child process, so the manager in this process stays as it was.
    EXPECT_DEATH(manager.postEvent(event), "send-only");
#endif
    manager.removeEventReceiver(&receiver);
}

TEST(EventManagerTest, RegisteredTypesAreNumberedFromOneThousandAndIndexedAfterTheBuiltIns) {
    twf::EventManager manager;
    int32_t first = -1, again = -1;
    EXPECT_EQ(manager.registerEventType(first, "RequirementEvent", 8), 1000);
    // The slot decides, not the name: registering the same slot again returns its number, while
    // another slot with the same name gets a new one.
    EXPECT_EQ(manager.registerEventType(first, "RequirementEvent", 8), 1000);
    EXPECT_EQ(manager.registerEventType(again, "RequirementEvent", 8), 1001);
    EXPECT_EQ(first, 1000);
    EXPECT_EQ(again, 1001);
    // The built-in types hold indexes 0 to 21, so the first registered type gets 22.
    EXPECT_EQ(manager.findType(1000)->index, 22);
    EXPECT_EQ(manager.findType(1001)->index, 23);
    EXPECT_EQ(manager.findType(1001)->name, "RequirementEvent");
    EXPECT_EQ(manager.findType(1001)->serializer, nullptr);

    // The mask bit of a type is its index: a receiver of 1001 is not asked about 1000.
    RecordingReceiver receiver;
    manager.addEventReceiver(&receiver, 200, {1001});
    twf::CoreEvent event = header(1000);
    manager.sendEvent(event);
    EXPECT_TRUE(receiver.records.empty());
    event.type = 1001;
    manager.sendEvent(event);
    EXPECT_EQ(receiver.records.size(), 1u);
}

TEST(EventManagerTest, ReceiversAreAskedByPriorityThenByTheirLastRegistration) {
    twf::EventManager manager;
    std::vector<std::string> order;
    // The three receivers write their names into one list, which therefore shows the order in
    // which they were asked.
    RecordingReceiver a("A", &order), b("B", &order), high("C", &order);
    manager.addEventReceiver(&a, 200, {});
    manager.addEventReceiver(&b, 200, {});
    twf::CoreEvent event = header(twf::AET_SYSTEM);
    manager.sendEvent(event);
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B"}));

    order.clear();
    // Adding A again moves it behind B instead of listing it twice, which is why the count below
    // is 3 and not 4.
    manager.addEventReceiver(&a, 200, {});
    manager.addEventReceiver(&high, 300, {});
    EXPECT_EQ(manager.receiverCount(), 3);
    manager.sendEvent(event);
    EXPECT_EQ(order, (std::vector<std::string>{"C", "B", "A"}));

    // The first receiver that consumes ends the delivery.
    order.clear();
    // B comes before A by now, so A is not asked, and the send reports that the record was
    // consumed.
    b.consume = true;
    EXPECT_TRUE(manager.sendEvent(event));
    EXPECT_EQ(order, (std::vector<std::string>{"C", "B"}));
}

TEST(EventManagerTest, TypeListsSelectTypesAndAnEmptyListMeansEveryType) {
    twf::EventManager manager;
    RecordingReceiver began, everything, unregisteredOnly;
    manager.addEventReceiver(&began, 200, {twf::IET_TOUCHPAD_BEGAN});
    manager.addEventReceiver(&everything, 200, {});
    // A list whose only type is unregistered selects nothing; it must not be taken for an empty
    // list, which selects everything.
    manager.addEventReceiver(&unregisteredOnly, 200, {9999});
    twf::TouchEvent moved{}; // from no device: only the receivers see it
    moved.type = twf::IET_TOUCHPAD_MOVED;
    manager.sendEvent(moved);
    // A type without an index has no mask bit, so only the receiver with the empty list gets it.
    twf::CoreEvent unregistered = header(4242);
    manager.sendEvent(unregistered);
    EXPECT_TRUE(began.records.empty());
    EXPECT_TRUE(unregisteredOnly.records.empty());
    ASSERT_EQ(everything.records.size(), 2u);
    EXPECT_EQ(everything.record<twf::CoreEvent>(1).type, 4242);
}

TEST(EventManagerTest, DisabledAndRemovedReceiversAreNotAsked) {
    twf::EventManager manager;
    RecordingReceiver disabled, removed, neverAdded;
    disabled.enabled = 0;
    manager.addEventReceiver(&disabled, 200, {});
    manager.addEventReceiver(&removed, 200, {});
    manager.removeEventReceiver(&removed);
    // Removing a receiver that was not added changes nothing.
    manager.removeEventReceiver(&neverAdded);
    // The disabled receiver is still registered and counted; it is merely passed over during
    // delivery.
    EXPECT_EQ(manager.receiverCount(), 1);
    twf::CoreEvent event = header(twf::AET_SYSTEM);
    EXPECT_FALSE(manager.sendEvent(event));
    EXPECT_TRUE(disabled.records.empty());
    EXPECT_TRUE(removed.records.empty());
}

TEST(EventManagerTest, ReceiversAddedOrRemovedDuringADeliveryAreHandledSafely) {
    twf::EventManager manager;
    std::vector<std::string> order;
    RecordingReceiver first("first", &order), second("second", &order), late("late", &order);
    // The first receiver changes the list while it is being walked: the removed one must not be
    // called any more, and the new one has to wait for the next send.
    first.onRecord = [&](twf::CoreEvent&) {
        manager.removeEventReceiver(&second);
        manager.addEventReceiver(&late, 100, {});
    };
    manager.addEventReceiver(&first, 300, {});
    manager.addEventReceiver(&second, 200, {});
    twf::CoreEvent event = header(twf::AET_SYSTEM);
    manager.sendEvent(event);
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));

    // Without its callback the first receiver leaves the list alone in the second delivery.
    first.onRecord = nullptr;
    order.clear();
    manager.sendEvent(event);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "late"}));
}

TEST(EventManagerTest, PostedRecordsCarryTheQueuedBitAndPostsDuringADrainArriveInIt) {
    twf::EventManager manager;
    RecordingReceiver receiver;
    // The receiver has to keep the whole record, since the code lies behind the header.
    receiver.recordSize = sizeof(twf::CodeEvent);
    receiver.onRecord = [&](twf::CoreEvent& event) {
        // Posting on code 1 alone keeps the drain finite. The queue holds 1 and 2 at that moment,
        // so 3 goes behind them and still arrives in the same drain.
        if (static_cast<twf::CodeEvent&>(event).code == 1)
            manager.postEvent(twf::makeCodeEvent(twf::AET_SYSTEM, 3));
    };
    manager.addEventReceiver(&receiver, 200, {});
    manager.postEvent(twf::makeCodeEvent(twf::AET_SYSTEM, 1));
    manager.postEvent(twf::makeCodeEvent(twf::AET_SYSTEM, 2));
    EXPECT_TRUE(receiver.records.empty()); // nothing before the drain
    manager.dispatchQueuedEvents();
    ASSERT_EQ(receiver.records.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(receiver.record<twf::CodeEvent>(i).code, i + 1);
        EXPECT_EQ(receiver.record<twf::CodeEvent>(i).flags, twf::CoreEvent::FLAG_QUEUED);
    }
    // Sent, the record keeps the caller's flags.
    twf::CodeEvent sent = twf::makeCodeEvent(twf::AET_SYSTEM, 4);
    sent.flags = 1;
    manager.sendEvent(sent);
    EXPECT_EQ(receiver.record<twf::CodeEvent>(3).flags, 1);
}

TEST(EventManagerTest, PostingAnUnregisteredTypeCopiesOnlyItsHeader) {
    twf::EventManager manager;
    RecordingReceiver receiver;
    manager.addEventReceiver(&receiver, 200, {});
    const twf::CoreEvent event = header(4242); // four bytes: reading more would overrun
    manager.postEvent(event);
    manager.dispatchQueuedEvents();
    ASSERT_EQ(receiver.records.size(), 1u);
    EXPECT_EQ(receiver.record<twf::CoreEvent>(0).type, 4242);
    EXPECT_EQ(receiver.record<twf::CoreEvent>(0).flags, twf::CoreEvent::FLAG_QUEUED);
}

TEST(EventManagerTest, InputRecordsUpdateTheirDeviceEvenWithoutReceivers) {
    twf::EventManager manager;
    twf::Keyboard keyboard;
    twf::KeyEvent key{};
    key.type = twf::IET_KEY_PRESSED;
    key.device = &keyboard;
    key.key = 12;
    // No receiver is there to consume the record, so the result is false, yet the keyboard has
    // taken the key press.
    EXPECT_FALSE(manager.sendEvent(key));
    EXPECT_TRUE(keyboard.buttons().find(12)->isDown());
}

class EventManagerAppTest : public ::testing::Test {
protected:
    testsupport::AppEnvironment environment_;
};

TEST_F(EventManagerAppTest, RefusedOrientationsReachNoReceiverAndCodesAboveThreePass) {
    testsupport::TestApp app;
    twf::CreationSettings settings;
    // Portrait is left out of the mask so that the first event below is refused.
    settings.allowedOrientations = twf::ORIENTATION_LANDSCAPE_RIGHT | twf::ORIENTATION_LANDSCAPE_LEFT;
    ASSERT_TRUE(app.init(settings));
    twf::EventManager& manager = app.getEventManager();
    RecordingReceiver receiver;
    receiver.recordSize = sizeof(twf::CodeEvent);
    manager.addEventReceiver(&receiver, 300, {});

    // Codes 0 to 3 name the orientations, with the bit being 1 shifted by the code: 0 is portrait,
    // and 3 gives 8, landscape left.
    twf::CodeEvent portrait = twf::makeCodeEvent(twf::AET_ORIENTATION, 0);
    EXPECT_FALSE(manager.sendEvent(portrait));
    EXPECT_TRUE(receiver.records.empty());

    twf::CodeEvent left = twf::makeCodeEvent(twf::AET_ORIENTATION, 3);
    manager.sendEvent(left);
    EXPECT_EQ(app.getOrientation(), twf::ORIENTATION_LANDSCAPE_LEFT);

    // These codes name no orientation, so there is nothing to refuse: the receiver sees them and
    // the application stays as it is.
    for (int32_t code : {7, -1}) {
        twf::CodeEvent other = twf::makeCodeEvent(twf::AET_ORIENTATION, code);
        manager.sendEvent(other);
        EXPECT_EQ(receiver.record<twf::CodeEvent>(receiver.records.size() - 1).code, code);
    }
    // Landscape left, 7 and -1 arrived; the refused portrait did not.
    EXPECT_EQ(receiver.records.size(), 3u);
    EXPECT_EQ(app.getOrientation(), twf::ORIENTATION_LANDSCAPE_LEFT);
    manager.removeEventReceiver(&receiver);
}

// The environment in the base class is constructed before app_ and destroyed after it. One
// serializer serves system, key and touch records, so the tests fetch it through a single type.
class EventSerializerTest : public EventManagerAppTest {
protected:
    void SetUp() override {
        // Touch positions are written as fractions of the window, so its size must be known before
        // a touch is serialized.
        app_.setWindowMetrics(640, 960, 2.0f);
        serializer_ = app_.getEventManager().findType(twf::AET_SYSTEM)->serializer;
        ASSERT_NE(serializer_, nullptr);
    }

    testsupport::TestApp app_;
    twf::EventSerializer* serializer_ = nullptr;
};

TEST_F(EventSerializerTest, SystemKeyAndTouchRecordsHaveTheirLittleEndianBytes) {
    twf::InputManager& input = app_.getInputManager();
    const twf::CodeEvent system = twf::makeCodeEvent(twf::AET_SYSTEM, 2);

    twf::KeyEvent key{};
    key.type = twf::IET_KEY_RELEASED;
    key.flags = twf::CoreEvent::FLAG_QUEUED;
    key.device = input.getKeyboard();
    key.index = 7;
    key.key = 36;
    key.modifiers = 5;

    twf::TouchEvent touch{};
    touch.type = twf::IET_TOUCHPAD_BEGAN;
    touch.device = input.getGamepad(0);
    touch.touchId = 0x11223344;
    touch.x = 320; // half of 640
    touch.y = 240; // a quarter of 960

    struct Case {
        const twf::CoreEvent* record;
        std::vector<uint8_t> bytes;
    };
    // Numbers go out low byte first, as the touch id 0x11223344 shows with 0x44, 0x33, 0x22, 0x11.
    // The position follows as two floats, 320 / 640 = 0.5 and 240 / 960 = 0.25.
    const Case cases[] = {
        {&system, {0x65, 0, 0, 0, 2, 0, 0, 0}},
        {&key, {0xCD, 0, 2, 0, 0, 0, 0, 0, 7, 0, 36, 0, 0, 0, 5, 0, 0, 0}},
        {&touch,
         {0xD7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x44, 0x33, 0x22, 0x11, 0, 0, 0, 0x3F, 0, 0, 0x80, 0x3E}},
    };
    for (const Case& c : cases) {
        // Each record gets a new stream, since the comparison covers all the bytes in it.
        twf::ByteStream stream;
        ASSERT_TRUE(serializer_->serialize(stream, *c.record)) << c.record->type;
        EXPECT_EQ(stream.bytes(), c.bytes) << c.record->type;
    }
}

TEST_F(EventSerializerTest, ReadingMirrorsWritingWithTheDevicesOfTheInputManager) {
    twf::TouchEvent touch{};
    touch.type = twf::IET_TOUCHPAD_MOVED;
    touch.device = app_.getInputManager().getGamepad(0);
    touch.touchId = 77;
    // 160 / 640 is 0.25 and 720 / 960 is 0.75; a float holds both exactly, so the pixels come back
    // without rounding.
    touch.x = 160;
    touch.y = 720;
    twf::ByteStream stream;
    ASSERT_TRUE(serializer_->serialize(stream, touch));
    twf::CoreEvent::DataType slot;
    const twf::CoreEvent* read = serializer_->deserialize(stream, slot);
    ASSERT_NE(read, nullptr);
    const twf::TouchEvent& back = *static_cast<const twf::TouchEvent*>(read);
    EXPECT_EQ(back.type, twf::IET_TOUCHPAD_MOVED);
    EXPECT_EQ(back.device, touch.device);
    EXPECT_EQ(back.touchId, 77u);
    EXPECT_EQ(back.x, 160);
    EXPECT_EQ(back.y, 720);
    // Reading has to use up precisely what writing produced, or a record behind this one would be
    // read from the wrong place.
    EXPECT_EQ(stream.readPosition(), stream.bytes().size());
}

TEST(ByteStreamTest, AReadPositionPastTheEndReadsNothing) {
    twf::ByteStream stream;
    stream.writeU16(0x1234);
    // The stream takes a position beyond its two bytes. A check that subtracts the position from
    // the size would wrap around in unsigned arithmetic and let the reads through.
    stream.setReadPosition(8);
    uint16_t half = 7;
    uint32_t word = 7;
    float number = 7.0f;
    EXPECT_FALSE(stream.readU16(half));
    EXPECT_FALSE(stream.readU32(word));
    EXPECT_FALSE(stream.readF32(number));
    // Failed reads leave the caller's variables and the position untouched.
    EXPECT_EQ(half, 7);
    EXPECT_EQ(word, 7u);
    EXPECT_EQ(stream.readPosition(), 8u);
}

TEST_F(EventSerializerTest, PinchesAndTruncatedBytesAreNotHandled) {
    twf::TouchEvent pinch{};
    pinch.type = twf::IET_TOUCHPAD_PINCH;
    twf::ByteStream written;
    EXPECT_FALSE(serializer_->serialize(written, pinch));
    // The refusal comes before the first byte, so a stream that already holds records would not be
    // left with half of one.
    EXPECT_TRUE(written.bytes().empty());

    twf::ByteStream pinchBytes;
    pinchBytes.writeU16(twf::IET_TOUCHPAD_PINCH);
    pinchBytes.writeU16(0);
    pinchBytes.writeU32(0);
    twf::CoreEvent::DataType slot;
    EXPECT_EQ(serializer_->deserialize(pinchBytes, slot), nullptr);
    // The position is back at the start of the record although its type had to be read to refuse
    // it.
    EXPECT_EQ(pinchBytes.readPosition(), 0u);

    twf::ByteStream truncated;
    truncated.writeU16(twf::AET_SYSTEM);
    truncated.writeU16(0);
    // The header is complete, but the code needs four bytes and has two.
    truncated.writeU16(2); // half of the code
    EXPECT_EQ(serializer_->deserialize(truncated, slot), nullptr);
    EXPECT_EQ(truncated.readPosition(), 0u);
}

} // namespace

namespace {

// A record larger than the bare header, to show how much of it a queued copy keeps.
struct PayloadEvent : twf::CoreEvent {
    int32_t payload[4];
};

// Event slots outlive a manager: the next manager must learn the type's size from the same slot, or
// the records it queues keep only their header.
TEST(EventManagerTest, ASlotNumberedByAnEarlierManagerKeepsItsPayloadInTheNext) {
    int32_t slot = -1;
    {
        twf::EventManager first;
        first.registerEventType(slot, "test::PayloadEvent", int32_t(sizeof(PayloadEvent)));
    }
    twf::EventManager next;
    // The slot still holds its number from the first manager; the second keeps that number and
    // must also record the type under it.
    EXPECT_EQ(slot, next.registerEventType(slot, "test::PayloadEvent", int32_t(sizeof(PayloadEvent))));
    ASSERT_NE(nullptr, next.findType(slot));
    EXPECT_EQ(int32_t(sizeof(PayloadEvent)), next.findType(slot)->size);
    RecordingReceiver receiver;
    receiver.recordSize = sizeof(PayloadEvent);
    next.addEventReceiver(&receiver, 200, {});
    PayloadEvent event{};
    event.type = uint16_t(slot);
    // The last element is the one checked, so a copy that stops early would lose it.
    event.payload[3] = 77;
    next.postEvent(event);
    next.dispatchQueuedEvents();
    ASSERT_EQ(1u, receiver.records.size());
    EXPECT_EQ(77, receiver.record<PayloadEvent>(0).payload[3]);
    int32_t other = -1;
    // Taking over a number from a slot also moves the manager's own numbering past it.
    EXPECT_GT(next.registerEventType(other, "test::Other", 8), slot) << "new numbers do not reuse it";
}

// A later manager may give an earlier manager's number to another type before the slot holding it
// registers: the slot then takes a number of its own, and marks made through it stay its own.
TEST(EventManagerTest, AnEarlierManagersNumberTakenByAnotherTypeIsNotShared) {
    int32_t kept = -1;
    {
        twf::EventManager first;
        first.registerEventType(kept, "test::Kept", 8);
    }
    const int32_t earlier = kept;
    twf::EventManager next;
    int32_t fresh = -1;
    // The new manager starts numbering afresh and gives this slot the number that kept still
    // holds.
    ASSERT_EQ(earlier, next.registerEventType(fresh, "test::Fresh", 8));
    // The number in kept now belongs to the other slot's type, so the type gets a new one, which
    // is also written back into kept.
    const int32_t renumbered = next.registerEventType(kept, "test::Kept", 8);
    EXPECT_NE(earlier, renumbered);
    EXPECT_EQ(renumbered, kept);
    EXPECT_EQ("test::Fresh", next.findType(earlier)->name);
    EXPECT_EQ("test::Kept", next.findType(kept)->name);
    // If kept still led to the shared number, this would make the other type send-only too, and
    // the post below would not get through.
    next.markSendOnly(kept);
    RecordingReceiver receiver;
    next.addEventReceiver(&receiver, 200, {});
    // A whole 8-byte record: the manager copies the size the type was registered with.
    const twf::CodeEvent event = twf::makeCodeEvent(uint16_t(fresh), 0);
    next.postEvent(event);
    next.dispatchQueuedEvents();
    EXPECT_EQ(1u, receiver.records.size()) << "the other type stays postable";
    next.removeEventReceiver(&receiver);
}

} // namespace
