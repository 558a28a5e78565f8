/*
 * Checks that RemoveFinishedTasks drops finished tasks and fills the gaps from the end of the
 * list. A string describes a list, one letter for each task with capitals for finished ones;
 * TasksOf builds the list and NamesOf writes what is left, so a changed order shows as a changed
 * string.
 */
#include "game/scripting/PendingTasks.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

class NamedTask : public PendingTask {
public:
    NamedTask(char name, bool finished) : name(name), finished(finished) {}
    bool IsFinished() const override { return finished; }
    char name;
    bool finished;
};

// The tasks named by the letters, capitals finished.
PendingTaskList TasksOf(const std::string& letters) {
    PendingTaskList tasks;
    for (char letter : letters)
        tasks.push_back(std::make_shared<NamedTask>(char(std::tolower(letter)), bool(std::isupper(letter))));
    return tasks;
}

std::string NamesOf(const PendingTaskList& tasks) {
    std::string names;
    for (const auto& task : tasks)
        names += static_cast<const NamedTask&>(*task).name;
    return names;
}

TEST(PendingTasksTest, FinishedTasksAreReleasedAndTheLastUnfinishedTakesTheirPlace) {
    struct Case {
        const char* tasks;
        const char* left;
    };
    // AbCdE gives db: E goes from the end, d moves into the place of A, b stays, and C goes.
    const Case cases[] = {
        {"abc", "abc"}, // nothing finished: unchanged and in order
        {"", ""},       {"ABC", ""}, {"Abc", "cb"}, {"aBcD", "ac"}, {"AbCdE", "db"}, {"abC", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tasks);
        PendingTaskList tasks = TasksOf(c.tasks);
        // Weak pointers keep no task alive, so an expired one shows that the list let go of it.
        std::vector<std::weak_ptr<PendingTask>> watched(tasks.begin(), tasks.end());
        RemoveFinishedTasks(tasks);
        EXPECT_EQ(c.left, NamesOf(tasks));
        const std::string all = c.tasks;
        for (size_t i = 0; i < all.size(); ++i)
            EXPECT_EQ(bool(std::isupper(all[i])), watched[i].expired()) << "the list held the only pointers";
    }
}

TEST(PendingTasksTest, AnEmptyPointerCountsAsFinished) {
    PendingTaskList tasks = TasksOf("ab");
    tasks.insert(tasks.begin(), nullptr);
    RemoveFinishedTasks(tasks);
    // The last task, b, moves into the place of the empty pointer in front of a.
    EXPECT_EQ("ba", NamesOf(tasks));
}

} // namespace
