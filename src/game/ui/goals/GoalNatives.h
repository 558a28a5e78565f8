#pragma once

class Goal;
class MovieRecord;
namespace plume {
struct FunctionCall;
}

// The goal panel, the goal dialog and the rewards dialog. A task is named "goal id:task index".
// Appends a record per current goal to the array it is given (never emptying it) and answers it;
// the locate markers and the shop's and bottom bar's highlights go.
void NativeGetGoals(const plume::FunctionCall& call);
void NativeCompletedGoal(const plume::FunctionCall& call);
void NativeOnLocateSubGoal(const plume::FunctionCall& call);
void NativeOnSubGoalSkip(const plume::FunctionCall& call);
// A slot of the panel, from 1: a done goal shows its rewards, another opens the dialog on it.
void NativeSpecificGoalOnUp(const plume::FunctionCall& call);
void NativeGoalShowDialog(const plume::FunctionCall& call);
// The dialog closes (reporting "DialogGoal"), then "GoalDialog" "closed" is reported.
void NativeGoalDialogClose(const plume::FunctionCall& call);
// Hard currency ends the wait of the monster in close-up; without enough the cash shop opens.
void NativeSkipWaitTimeOnUp(const plume::FunctionCall& call);

// The goal with its tasks and rewards, members in the movie's order; texts from its category's table.
MovieRecord BuildGoalRecord(const Goal& goal);
