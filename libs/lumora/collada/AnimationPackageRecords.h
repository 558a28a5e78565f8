#pragma once

#include <cstdint>

namespace lumora {
namespace collada {

// Byte offsets and sizes of the animation-package, parametric-controller and inverse-kinematics
// records of a database image (shared by the reader and the writer). Lists are a count followed by a
// reference, references are image offsets.
namespace anim_pack {

// Root record: the packages (count, reference) and a reference to the IK description list (count,
// reference).
constexpr uint32_t kRootAnimationPackages = 0x48;
constexpr uint32_t kRootIKDescriptions = 0x58;

// Package record.
constexpr uint32_t kPackageSize = 40;
constexpr uint32_t kPackageName = 0x00;
constexpr uint32_t kPackageLibraries = 0x04; // 8 bytes each: name, path relative to the file's folder
constexpr uint32_t kPackageClips = 0x0C;     // 12 bytes each: a word, library name, clip name
constexpr uint32_t kPackageControllers = 0x1C;
constexpr uint32_t kPackageGraphCount = 0x24;
constexpr uint32_t kLibrarySize = 8;
constexpr uint32_t kLibraryName = 0x00;
constexpr uint32_t kLibraryPath = 0x04;
constexpr uint32_t kClipSize = 12;
constexpr uint32_t kClipLibrary = 0x04;
constexpr uint32_t kClipName = 0x08;

// Parametric controller record; its data record depends on the type.
constexpr uint32_t kControllerSize = 28;
constexpr uint32_t kControllerName = 0x00;
constexpr uint32_t kControllerType = 0x04;
constexpr uint32_t kControllerData = 0x18;

// One-dimensional data: the two axes (six floats), vertices and segments.
constexpr uint32_t kData1dSize = 20;
constexpr uint32_t kData1dAxes = 0x00;
constexpr uint32_t kData1dVertices = 0x04; // 20 bytes each: clip index, three floats, parameter
constexpr uint32_t kData1dSegments = 0x0C; // 4 bytes each: start and end vertex (16-bit)
constexpr uint32_t kVertexSize = 20;
constexpr uint32_t kVertexVector = 0x04;
constexpr uint32_t kVertexParameter = 0x10;
constexpr uint32_t kSegmentSize = 4;

// Two-dimensional data: the two axes, clip sets (three clip indices), weight vectors (three floats),
// weight sets (three vector indices), then the grid in place.
constexpr uint32_t kData2dSize = 76;
constexpr uint32_t kData2dAxes = 0x00;
constexpr uint32_t kData2dClipSets = 0x04;
constexpr uint32_t kData2dWeightVectors = 0x0C;
constexpr uint32_t kData2dWeightSets = 0x14;
constexpr uint32_t kData2dGrid = 0x1C;

// Three-dimensional data: clip sets (four clip indices), weight vectors (four floats), weight sets
// (four vector indices), then the grid in place.
constexpr uint32_t kData3dSize = 84;
constexpr uint32_t kData3dClipSets = 0x00;
constexpr uint32_t kData3dWeightVectors = 0x08;
constexpr uint32_t kData3dWeightSets = 0x10;
constexpr uint32_t kData3dGrid = 0x18;

// IK description: the target description (kind, name), the chain description (kind, index of the
// joint-axis table among the IK records), a word that disables the description when non-zero and the
// constraints (enabled byte, flag byte, joint byte, axis byte, minimum, maximum).
constexpr uint32_t kIKDescriptionSize = 20;
constexpr uint32_t kIKTarget = 0x00;
constexpr uint32_t kIKChain = 0x04;
constexpr uint32_t kIKDisabled = 0x08;
constexpr uint32_t kIKConstraints = 0x0C;
constexpr uint32_t kIKPartSize = 8;
constexpr uint32_t kIKPartKind = 0x00;
constexpr uint32_t kIKTargetName = 0x04;
constexpr uint32_t kIKChainTable = 0x04;
constexpr uint32_t kIKConstraintSize = 12;
constexpr uint32_t kIKConstraintFlag = 0x01;
constexpr uint32_t kIKConstraintJoint = 0x02;
constexpr uint32_t kIKConstraintAxis = 0x03;
constexpr uint32_t kIKConstraintMinimum = 0x04;
constexpr uint32_t kIKConstraintMaximum = 0x08;

// Joint-axis entry of an IK record's table (reached by joint and axis): kind (1 usable), axis.
constexpr uint32_t kJointAxisKind = 0x00;
constexpr uint32_t kJointAxisVector = 0x04;
constexpr uint32_t kUsableKind = 1;

} // namespace anim_pack
} // namespace collada
} // namespace lumora
