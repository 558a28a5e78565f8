#pragma once

// The tracks of cameras, lights, emitter parameters, material parameters and texture transforms.
#include "lumora/animation/CameraLightParticleTracks.h"
#include "lumora/animation/MaterialParameterTracks.h"
#include "lumora/animation/TextureTransformTrack.h"
