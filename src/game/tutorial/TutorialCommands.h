#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

// One action of a tutorial step, made once from its record's name and parameters.
class TutorialCommand {
public:
    virtual ~TutorialCommand() = default;
    virtual void Execute() = 0;
};

// One class per argument shape; each calls its action with the arguments parsed when it was made.
class PlainTutorialCommand : public TutorialCommand {
public:
    using Action = void (*)();
    explicit PlainTutorialCommand(Action action) : action_(action) {}
    void Execute() override { action_(); }

private:
    Action action_;
};

class BoolTutorialCommand : public TutorialCommand {
public:
    using Action = void (*)(bool);
    BoolTutorialCommand(Action action, bool flag) : action_(action), flag_(flag) {}
    void Execute() override { action_(flag_); }

private:
    Action action_;
    bool flag_;
};

class IntTutorialCommand : public TutorialCommand {
public:
    using Action = void (*)(int32_t);
    IntTutorialCommand(Action action, int32_t value) : action_(action), value_(value) {}
    void Execute() override { action_(value_); }

private:
    Action action_;
    int32_t value_;
};

class IntBoolTutorialCommand : public TutorialCommand {
public:
    using Action = void (*)(int32_t, bool);
    IntBoolTutorialCommand(Action action, int32_t value, bool flag)
        : action_(action), value_(value), flag_(flag) {}
    void Execute() override { action_(value_, flag_); }

private:
    Action action_;
    int32_t value_;
    bool flag_;
};

class StringTutorialCommand : public TutorialCommand {
public:
    using Action = void (*)(std::string);
    StringTutorialCommand(Action action, std::string text) : action_(action), text_(std::move(text)) {}
    void Execute() override { action_(text_); }

private:
    Action action_;
    std::string text_;
};

class StringBoolTutorialCommand : public TutorialCommand {
public:
    using Action = void (*)(std::string, bool);
    StringBoolTutorialCommand(Action action, std::string text, bool flag)
        : action_(action), text_(std::move(text)), flag_(flag) {}
    void Execute() override { action_(text_, flag_); }

private:
    Action action_;
    std::string text_;
    bool flag_;
};

// Makes tutorial commands by their names (compared exactly); an unknown name makes nothing. It holds
// no state: its table of names is made once and never changes.
class TutorialCommandFactory {
public:
    using TutorialCommandCreator = std::unique_ptr<TutorialCommand> (*)(const std::string& p1,
                                                                        const std::string& p2,
                                                                        const std::string& p3);
    std::unique_ptr<TutorialCommand> Create(const std::string& name, const std::string& p1,
                                            const std::string& p2, const std::string& p3) const;
    static const std::map<std::string, TutorialCommandCreator>& GetRegistry();
};

namespace tutorial {

// The enable and disable lists of the whole game interface.
void EnableAll();
void DisableAll();
// Completes the current step, finishes the tutorial and gives the player the starter island.
void SkipTutorial();

} // namespace tutorial

// The routine of the developer menu's skip-tutorial button.
inline void SkipTutorial() {
    tutorial::SkipTutorial();
}
