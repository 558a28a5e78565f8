#pragma once

namespace plume {

struct FunctionCall;

// Movie clip methods beside the frame controls: children and depths, bounds and points, dragging.
void getBytesLoaded(const FunctionCall& call);
void getBytesTotal(const FunctionCall& call);
void swapDepths(const FunctionCall& call);
void duplicateMovieClip(const FunctionCall& call);
void createEmptyMovieClip(const FunctionCall& call);
void getBounds(const FunctionCall& call);
void localToGlobal(const FunctionCall& call);
void globalToLocal(const FunctionCall& call);
void startDrag(const FunctionCall& call);
void stopDrag(const FunctionCall& call);
void getNextHighestDepth(const FunctionCall& call);
void getInstanceAtDepth(const FunctionCall& call);
void attachMovie(const FunctionCall& call);
void setFPS(const FunctionCall& call);

// The drawing methods, on the clip's canvas.
void beginFill(const FunctionCall& call);
void endFill(const FunctionCall& call);
void lineTo(const FunctionCall& call);
void moveTo(const FunctionCall& call);
void curveTo(const FunctionCall& call);
void clearDrawing(const FunctionCall& call);
void lineStyle(const FunctionCall& call);

// The global MovieClip: a new empty clip under the root clip, in no display list.
void movieClipConstructor(const FunctionCall& call);

// A clip's createTextField.
void createTextField(const FunctionCall& call);

} // namespace plume
