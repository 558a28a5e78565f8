/*
 * Runs the display list functions on children that write their drawing, advances and unloads into
 * the recording renderer's own lines, so one vector shows renderer calls and child callbacks in
 * their common order. Tests place children by depth and then draw, move, sort, replace, remove or
 * clear them, and read failure messages from the recording host. A second fixture at the end tests
 * DisplayEntries by itself, without a display list.
 */
#include "plume/display/DisplayList.h"
#include "plume/base/CxForm.h"
#include "plume/base/Matrix.h"
#include "plume/display/Character.h"
#include "plume/player/Player.h"
#include "plume/script/ClassIds.h"
#include "support/PlumeRecordingHost.h"
#include "support/PlumeRecordingRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plume::DisplayList;
using plume::smart_ptr;

// A child that notes its drawing, advances and unloads.
class Child : public plume::Character {
public:
    // The name is kept twice: label_ is what the log shows, while the standard member is what
    // getName and the name lookups go by. The log is a raw pointer and must outlive the child.
    Child(plume::Player* player, const char* name, std::vector<std::string>* log, int id = 1)
        : Character(player, nullptr, id, plume::CLASS_GENERIC_CHARACTER), label_(name), log_(log) {
        setStandardMember(kName, plume::ASValue(name));
    }
    void display() override { log_->push_back("display " + label_); }
    void advance(float) override { log_->push_back("advance " + label_); }
    bool onEvent(const plume::EventId& event) override {
        // Other events are dropped silently, so a test's expected lines need to name unloads only.
        if (event.id == kUnload) log_->push_back("unload " + label_);
        return false;
    }

protected:
    static constexpr int kName = 13;
    static constexpr uint8_t kUnload = 11;
    std::string label_;
    std::vector<std::string>* log_;
};

class DisplayListTest : public ::testing::Test {
protected:
    // The local reference ends with the call, so the returned pointer is good only while the list,
    // or someone else, holds the child.
    Child* add(const char* name, int depth, int clipDepth = 0, int id = 1) {
        smart_ptr<Child> child(new Child(player.get(), name, &renderer.lines, id));
        // With false, a child may join another at the same depth. The camera sort test passes
        // true, and there the child already at that depth is replaced.
        plume::addToDisplayList(list, child.get(), depth, false, nullptr, nullptr, nullptr, 0, clipDepth);
        return child.get();
    }
    // Gives the depths in list order without sorting them, so a wrong order in the list shows up
    // in the result.
    std::vector<int> depths() const {
        std::vector<int> out;
        for (const auto& entry : list.entries)
            out.push_back(entry->getDepth());
        return out;
    }
    void setDistance(plume::Character* child, float distance) {
        child->setMatrix(child->getMatrix()); // makes its transform block
        child->getTransformBlock()->cameraDistance = distance;
    }

    testsupport::PlumeRecordingHost host;
    // Declared before list, so the lines that listed children point to still exist while the list
    // is being destroyed.
    testsupport::PlumeRecordingRenderer renderer;
    smart_ptr<plume::Player> player{new plume::Player};
    DisplayList list;
};

TEST_F(DisplayListTest, AMaskClipsTheSiblingsUpToItsClipDepth) {
    // Clip depth 3 makes this a mask for depths 2 and 3. Its own drawing falls between
    // beginSubmitMask and endSubmitMask, and disableMask must come before the child at depth 4.
    add("mask", 1, 3);
    add("two", 2);
    add("three", 3);
    add("four", 4);
    const std::vector<std::string> expected = {"beginSubmitMask", "display mask",  "endSubmitMask",
                                               "display two",     "display three", "disableMask",
                                               "display four"};
    plume::displayDisplayList(list, false, false);
    EXPECT_EQ(renderer.lines, expected);
}

TEST_F(DisplayListTest, HiddenAndTransparentChildrenAreNotDrawn) {
    add("shown", 1);
    add("hidden", 2)->setVisible(false);
    plume::CxForm clear;
    // m[3][0] is the alpha multiplier, so 0 makes the child fully transparent although it is still
    // set visible.
    clear.m[3][0] = 0;
    add("clear", 3)->setCxForm(clear);
    plume::displayDisplayList(list, false, false);
    EXPECT_EQ(renderer.lines, std::vector<std::string>{"display shown"});
}

TEST_F(DisplayListTest, ChildrenStayInDepthOrderWithEqualDepthsInTheirOrder) {
    // Added out of depth order, so the order checked below can come only from where each insertion
    // puts its child.
    add("c", 5);
    add("a", 1);
    add("b1", 3);
    add("b2", 3);
    EXPECT_EQ(depths(), (std::vector<int>{1, 3, 3, 5}));
    EXPECT_EQ(plume::findDisplayObjectByDepth(list, 3)->getName(), "b2") << "placed before its equal";
    EXPECT_EQ(plume::findDisplayObjectByDepth(list, 4), nullptr);
    // The highest depth in use is 5, yet the answer is 16384, which acts as a lower limit. Once a
    // child sits at 20000, above that limit, the answer is one more than its depth.
    EXPECT_EQ(plume::getNextHighestDepth(list), 16384);
    add("script", 20000);
    EXPECT_EQ(plume::getNextHighestDepth(list), 20001);
}

TEST_F(DisplayListTest, RemovingByDepthAndIdTakesTheRightChild) {
    add("first", 2, 0, 7);
    add("second", 2, 0, 9);
    // Both children are at depth 2 and the later one, "second", stands first in the list. A
    // removal that went by depth alone would take it instead of the child with id 7.
    plume::removeFromDisplayListAtDepth(list, 2, 7);
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(list.entries[0]->getName(), "second");
    // Neither the depth nor the remaining child is at fault here, only the id: the list stays as
    // it is and the miss is logged. Tests that pass -1 remove the child at a depth without naming
    // its id.
    plume::removeFromDisplayListAtDepth(list, 2, 8);
    EXPECT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(host.lines.back().text, "removeDisplayObject: no character at depth 2 with id 8\n");
}

TEST_F(DisplayListTest, AMoveLogsAMissingDepth) {
    plume::moveInDisplayList(list, 1, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(host.lines.back().text, "error: moveDisplayObject() -- no objects on display list\n");
    add("one", 1);
    add("three", 3);
    // Depth 2 lies between two occupied depths, so a search that settled for a neighbouring child
    // would not log this message.
    plume::moveInDisplayList(list, 2, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(host.lines.back().text, "error: moveDisplayObject() -- no object at depth 2\n");
}

TEST_F(DisplayListTest, ADepthLookupFindsItsChildAfterACameraSort) {
    Child* near = add("near", 1);
    Child* middle = add("middle", 2);
    Child* far = add("far", 3);
    setDistance(near, 1);
    setDistance(middle, 2);
    setDistance(far, 3);
    // The farthest child comes first, so distances 1, 2 and 3 turn the list into depths 3, 2, 1.
    // From here on, a search that assumes rising depths could miss a child that is present.
    plume::sortDisplayListByCameraDistance(list);
    ASSERT_EQ(depths(), (std::vector<int>{3, 2, 1})) << "the sorted order stays";
    EXPECT_EQ(plume::findDisplayObjectByDepth(list, 1), near);
    EXPECT_EQ(plume::findDisplayObjectByDepth(list, 3), far);

    plume::Matrix moved;
    moved.tx = 40;
    plume::moveInDisplayList(list, 1, nullptr, &moved, nullptr, 0);
    EXPECT_EQ(near->getMatrix().tx, 40) << "a timeline move reaches its child";
    EXPECT_EQ(far->getMatrix().tx, 0);

    // Depth 3 is now at the front of the list, where a search built for rising depths would not
    // expect it.
    plume::removeFromDisplayListAtDepth(list, 3, -1);
    EXPECT_EQ(depths(), (std::vector<int>{2, 1}));
    smart_ptr<Child> replacement(new Child(player.get(), "new", &renderer.lines));
    plume::addToDisplayList(list, replacement.get(), 2, true, nullptr, nullptr, nullptr, 0, 0);
    EXPECT_EQ(plume::findDisplayObjectByDepth(list, 2), replacement.get());
    EXPECT_EQ(plume::findInDisplayList(list, middle), -1) << "the child at depth 2 is replaced";
    EXPECT_EQ(list.entries.size(), 2u);
}

TEST_F(DisplayListTest, AdvanceVisitsASnapshot) {
    Child* first = add("first", 1);
    add("second", 2);
    // The first child's advance removes the second and adds a third: the second is still visited.
    class Remover : public Child {
    public:
        Remover(plume::Player* player, std::vector<std::string>* log, DisplayList* list)
            : Child(player, "remover", log), list_(list) {}
        // Logs its own advance first, then changes the list in the middle of the pass. The child
        // at depth 2 is unloaded at once but still gets its advance, while "late", added during
        // the pass, gets none in it.
        void advance(float seconds) override {
            Child::advance(seconds);
            plume::removeFromDisplayListAtDepth(*list_, 2, -1);
            smart_ptr<Child> late(new Child(getPlayer(), "late", log_));
            plume::addToDisplayList(*list_, late.get(), 3, false, nullptr, nullptr, nullptr, 0, 0);
        }

    private:
        DisplayList* list_;
    };
    smart_ptr<Remover> remover(new Remover(player.get(), &renderer.lines, &list));
    // The remover must stand at depth 1, ahead of "second", so that it removes a child the pass
    // has not reached yet.
    plume::replaceInDisplayList(list, remover.get(), 1, nullptr, nullptr, nullptr, 0, 0);
    EXPECT_EQ(plume::findInDisplayList(list, first), -1);
    // Drops whatever the set-up logged, so the expected lines cover the advance alone.
    renderer.lines.clear();
    plume::advanceDisplayList(list, 1.0f / 30);
    EXPECT_EQ(renderer.lines,
              (std::vector<std::string>{"advance remover", "unload second", "advance second"}));
}

TEST_F(DisplayListTest, AReplacementTakesTheOldPlacementWhereNoneIsGiven) {
    Child* old = add("old", 4);
    plume::Matrix own;
    own.tx = 12;
    old->setMatrix(own);
    const plume::CxForm tagColour;
    // This gives the colour by address, as a placement tag would, while the matrix was set on the
    // child itself. The two kinds of value are carried over differently by the replacement below.
    plume::moveInDisplayList(list, 4, &tagColour, nullptr, nullptr, 0);
    smart_ptr<Child> next(new Child(player.get(), "next", &renderer.lines));
    // With null for both, the new child takes over the old one's matrix and colour. The matrix has
    // to be copied, since a pointer into the old child's block would dangle once that child is
    // destroyed.
    plume::replaceInDisplayList(list, next.get(), 4, nullptr, nullptr, nullptr, 0, 0);
    EXPECT_EQ(next->getMatrix().tx, 12) << "copied from the old child's own block";
    EXPECT_NE(next->getMatrixSource(), old->getMatrixSource());
    EXPECT_EQ(next->getCxFormSource(), &tagColour) << "the tag's value is shared";
}

TEST_F(DisplayListTest, NamesAreFoundWithoutCaseAndTheFirstWins) {
    Child* first = add("Score", 1);
    add("score", 2);
    // Both names match when case is ignored, and the child at depth 1 is met first. The exact
    // lookup on the next line passes over "Score" and reaches depth 2.
    EXPECT_EQ(plume::findChildByName(list, "SCORE"), first);
    EXPECT_EQ(plume::findDisplayObjectByName(list, "score")->getDepth(), 2) << "exact case";
    plume::removeFromDisplayList(list, first);
    EXPECT_EQ(plume::findChildByName(list, "SCORE")->getDepth(), 2);
}

// Each child notes, at its unload, the labels the list holds then.
class ListingChild : public Child {
public:
    ListingChild(plume::Player* player, const char* name, std::vector<std::string>* log, DisplayList* list)
        : Child(player, name, log), list_(list) {}
    // Does not call the base version, so an unload leaves one line, with the list's contents,
    // instead of the plain one. It walks the entries during the unload, so the list must be in a
    // readable state at that moment.
    bool onEvent(const plume::EventId& event) override {
        if (event.id != kUnload) return false;
        std::string seen = "unload " + label_ + ":";
        for (const auto& entry : list_->entries)
            seen += " " + std::string(entry->getName().c_str());
        log_->push_back(seen);
        return false;
    }

private:
    DisplayList* list_;
};

TEST_F(DisplayListTest, ClearingUnloadsFromTheFirstChildWhileTheRestStayListed) {
    const char* names[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) {
        smart_ptr<Child> child(new ListingChild(player.get(), names[i], &renderer.lines, &list));
        plume::addToDisplayList(list, child.get(), i + 1, false, nullptr, nullptr, nullptr, 0, 0);
    }
    // Each child is still listed during its own unload and gone before the next one's: b sees "b c
    // d", without a. Removing all entries first, or unloading from the back, would give other
    // lines.
    plume::clearDisplayList(list);
    EXPECT_EQ(renderer.lines, (std::vector<std::string>{"unload a: a b c d", "unload b: b c d",
                                                        "unload c: c d", "unload d: d"}));
    EXPECT_TRUE(list.entries.empty());
    // A cleared list must accept children again.
    add("e", 1);
    EXPECT_EQ(depths(), std::vector<int>{1});
}

using plume::DisplayEntries;

class DisplayEntriesTest : public ::testing::Test {
protected:
    // Holding the character in made as well lets a test erase it from a list and still read its
    // reference count.
    plume::Character* make(int id) {
        made.emplace_back(new plume::Character(player.get(), nullptr, id, plume::CLASS_GENERIC_CHARACTER));
        return made.back().get();
    }
    static std::string ids(const DisplayEntries& entries) {
        std::string out;
        for (const auto& entry : entries)
            out += std::to_string(entry->getId()) + " ";
        return out;
    }
    static std::string reversedIds(const DisplayEntries& entries) {
        std::string out;
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
            out += std::to_string((*it)->getId()) + " ";
        return out;
    }
    DisplayEntries filled(int count) {
        DisplayEntries entries;
        // Ids start at 1 and made at index 0, so in a test that begins with this call made[0] is
        // the child with id 1.
        for (int i = 1; i <= count; ++i)
            entries.push_back(make(i));
        return entries;
    }

    smart_ptr<plume::Player> player{new plume::Player};
    std::vector<smart_ptr<plume::Character>> made;
};

TEST_F(DisplayEntriesTest, TakingTheFirstChildLeavesTheOthersInOrderAndIndexedFromZero) {
    DisplayEntries entries = filled(5);
    const int held = made[0]->getRefCount();
    // The second erase starts from a list whose front has already moved, so begin must now give
    // child 2.
    entries.erase(entries.begin());
    entries.erase(entries.begin());
    EXPECT_EQ(entries.size(), 3u);
    EXPECT_EQ(ids(entries), "3 4 5 ");
    EXPECT_EQ(reversedIds(entries), "5 4 3 ");
    EXPECT_EQ(entries[0]->getId(), 3);
    EXPECT_EQ(entries.back()->getId(), 5);
    // Exactly one reference fewer: the list let go of child 1, and made still holds it.
    EXPECT_EQ(made[0]->getRefCount(), held - 1) << "a vacated slot holds no reference";
}

TEST_F(DisplayEntriesTest, InsertionsAndRemovalsAnywhereAfterTheFrontWasTaken) {
    struct Case {
        const char* what;
        void (*change)(DisplayEntries&, plume::Character*);
        const char* expected;
    };
    const Case cases[] = {
        {"at the front", [](DisplayEntries& e, plume::Character* c) { e.insert(e.begin(), c); },
         "9 3 4 5 6 "},
        {"in the middle", [](DisplayEntries& e, plume::Character* c) { e.insert(e.begin() + 1, c); },
         "3 9 4 5 6 "},
        {"at the end", [](DisplayEntries& e, plume::Character* c) { e.insert(e.end(), c); }, "3 4 5 6 9 "},
        {"pushed", [](DisplayEntries& e, plume::Character* c) { e.push_back(c); }, "3 4 5 6 9 "},
        {"a middle one removed", [](DisplayEntries& e, plume::Character*) { e.erase(e.begin() + 2); },
         "3 4 6 "},
        {"the last popped", [](DisplayEntries& e, plume::Character*) { e.pop_back(); }, "3 4 5 "},
    };
    for (const Case& c : cases) {
        DisplayEntries entries = filled(6);
        // These two removals leave 3 4 5 6, so each change is made to a list that no longer starts
        // at its first slot.
        entries.erase(entries.begin());
        entries.erase(entries.begin());
        c.change(entries, make(9));
        EXPECT_EQ(ids(entries), c.expected) << c.what;
        // Compares lengths only, which is enough to catch a backward walk that skips or repeats a
        // child.
        EXPECT_EQ(reversedIds(entries).size(), std::string(c.expected).size()) << c.what;
    }
}

TEST_F(DisplayEntriesTest, EmptyingFromTheFrontEndsEmptyAndTakesNewChildren) {
    DisplayEntries entries = filled(7);
    for (int left = 7; left > 0; --left) {
        EXPECT_EQ(entries.size(), size_t(left));
        EXPECT_EQ(entries[0]->getId(), 8 - left);
        entries.erase(entries.begin());
    }
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(entries.begin(), entries.end());
    // On an emptied list begin equals end, so this insertion is at the front and at the end at
    // once.
    entries.insert(entries.begin(), make(20));
    entries.push_back(make(21));
    EXPECT_EQ(ids(entries), "20 21 ");
}

} // namespace
