#pragma once

#include <set>

class GameAnimator;

// Every live game animator, and those that reached their goal and wait to be taken off their node.
// Main thread only; no references are held.
class AnimatorRegistry {
public:
    static AnimatorRegistry& GetInstance();

    void Add(GameAnimator* animator);
    void Remove(GameAnimator* animator);
    void MarkFinished(GameAnimator* animator);
    void UnmarkFinished(GameAnimator* animator);
    // Detaches every finished animator from the node it holds, which usually destroys it; one that
    // holds no node is only forgotten.
    void PurgeFinished();

    bool IsLive(const GameAnimator* animator) const;
    bool IsFinished(const GameAnimator* animator) const;

private:
    AnimatorRegistry() = default;

    std::set<GameAnimator*> live_;
    std::set<GameAnimator*> finished_;
};
