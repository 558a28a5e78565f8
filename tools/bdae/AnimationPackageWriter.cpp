#include "bdae/AnimationPackageWriter.h"

#include "lumora/collada/AnimationPackageRecords.h"

namespace bdae {
namespace {

namespace anim_pack = lumora::collada::anim_pack;

constexpr uint32_t kPackageWord = 4;

class CPackageLayout {
public:
    explicit CPackageLayout(CImageWriter& image) : image_(image) {}

    void writePackage(SPlace record, const SAnimationPackageSource& package) {
        image_.setText(record + anim_pack::kPackageName, package.name);
        SPlace libraries = image_.setList(record + anim_pack::kPackageLibraries, package.libraries.size(),
                                          anim_pack::kLibrarySize);
        for (const SAnimationPackageSource::SLibrary& library : package.libraries) {
            image_.setText(libraries + anim_pack::kLibraryName, library.name);
            image_.setText(libraries + anim_pack::kLibraryPath, library.path);
            libraries = libraries + anim_pack::kLibrarySize;
        }
        SPlace clips =
            image_.setList(record + anim_pack::kPackageClips, package.clips.size(), anim_pack::kClipSize);
        for (const SAnimationPackageSource::SClip& clip : package.clips) {
            image_.setText(clips + anim_pack::kClipLibrary, clip.library);
            image_.setText(clips + anim_pack::kClipName, clip.clip);
            clips = clips + anim_pack::kClipSize;
        }
        SPlace controllers = image_.setList(record + anim_pack::kPackageControllers,
                                            package.controllers.size(), anim_pack::kControllerSize);
        for (const SParametricControllerSource& controller : package.controllers) {
            writeController(controllers, controller);
            controllers = controllers + anim_pack::kControllerSize;
        }
        image_.setI32(record + anim_pack::kPackageGraphCount, package.graphCount);
    }

    void writeIKDescription(SPlace record, const SIKDescriptionSource& description) {
        const SPlace target = image_.reserve(anim_pack::kIKPartSize);
        image_.setU32(target + anim_pack::kIKPartKind, description.targetKind);
        image_.setText(target + anim_pack::kIKTargetName, description.targetName);
        image_.setReference(record + anim_pack::kIKTarget, target);
        const SPlace chain = image_.reserve(anim_pack::kIKPartSize);
        image_.setU32(chain + anim_pack::kIKPartKind, description.chainKind);
        image_.setI32(chain + anim_pack::kIKChainTable, description.chainTable);
        image_.setReference(record + anim_pack::kIKChain, chain);
        image_.setU32(record + anim_pack::kIKDisabled, description.disabled);
        SPlace constraint = image_.setList(record + anim_pack::kIKConstraints, description.constraints.size(),
                                           anim_pack::kIKConstraintSize);
        for (const SIKDescriptionSource::SConstraint& c : description.constraints) {
            image_.setU8(constraint, c.enabled);
            image_.setU8(constraint + anim_pack::kIKConstraintFlag, c.flag);
            image_.setU8(constraint + anim_pack::kIKConstraintJoint, c.joint);
            image_.setU8(constraint + anim_pack::kIKConstraintAxis, c.axis);
            image_.setF32(constraint + anim_pack::kIKConstraintMinimum, c.minimum);
            image_.setF32(constraint + anim_pack::kIKConstraintMaximum, c.maximum);
            constraint = constraint + anim_pack::kIKConstraintSize;
        }
    }

private:
    void floats(SPlace at, const float* values, size_t count) {
        for (size_t i = 0; i < count; ++i)
            image_.setF32(at + static_cast<uint32_t>(kPackageWord * i), values[i]);
    }

    // A list of equal-length rows of words or floats.
    template <class Value>
    void rows(SPlace at, const std::vector<std::vector<Value>>& values, uint32_t width) {
        SPlace row = image_.setList(at, values.size(), kPackageWord * width);
        for (const std::vector<Value>& value : values) {
            for (size_t i = 0; i < value.size() && i < width; ++i)
                write(row + static_cast<uint32_t>(kPackageWord * i), value[i]);
            row = row + kPackageWord * width;
        }
    }
    void write(SPlace at, uint32_t value) { image_.setU32(at, value); }
    void write(SPlace at, float value) { image_.setF32(at, value); }

    void writeController(SPlace record, const SParametricControllerSource& controller) {
        image_.setText(record + anim_pack::kControllerName, controller.name);
        image_.setI32(record + anim_pack::kControllerType, controller.type);
        const bool volume = controller.type == 3;
        const SPlace data = image_.reserve(controller.type == 0 ? anim_pack::kData1dSize
                                           : volume             ? anim_pack::kData3dSize
                                                                : anim_pack::kData2dSize);
        image_.setReference(record + anim_pack::kControllerData, data);
        if (!volume) {
            const SPlace axes = image_.reserve(kPackageWord * 6);
            floats(axes, controller.axes.data(), controller.axes.size());
            image_.setReference(data + anim_pack::kData1dAxes, axes);
        }
        if (controller.type == 0) {
            writeCurve(data, controller);
            return;
        }
        const uint32_t width = volume ? 4 : 3;
        const SPlace first = data + (volume ? anim_pack::kData3dClipSets : anim_pack::kData2dClipSets);
        rows(first, controller.clipSets, width);
        rows(first + 2 * kPackageWord, controller.weightVectors, width);
        rows(first + 4 * kPackageWord, controller.weightSets, width);
        writeGrid(data + (volume ? anim_pack::kData3dGrid : anim_pack::kData2dGrid), controller.grid);
    }

    void writeCurve(SPlace data, const SParametricControllerSource& controller) {
        SPlace vertex = image_.setList(data + anim_pack::kData1dVertices, controller.vertices.size(),
                                       anim_pack::kVertexSize);
        for (const SParametricControllerSource::SVertex& v : controller.vertices) {
            image_.setU32(vertex, v.clip);
            floats(vertex + anim_pack::kVertexVector, v.vector.data(), v.vector.size());
            image_.setF32(vertex + anim_pack::kVertexParameter, v.parameter);
            vertex = vertex + anim_pack::kVertexSize;
        }
        SPlace segment = image_.setList(data + anim_pack::kData1dSegments, controller.segments.size(),
                                        anim_pack::kSegmentSize);
        for (const std::array<uint16_t, 2>& s : controller.segments) {
            image_.setU16(segment, s[0]);
            image_.setU16(segment + 2, s[1]);
            segment = segment + anim_pack::kSegmentSize;
        }
    }

    // Cell counts, minimum and maximum per axis, then the simplex, cell and entry lists.
    void writeGrid(SPlace grid, const SGridSource& source) {
        const uint32_t dimension = static_cast<uint32_t>(source.cellCounts.size());
        for (uint32_t axis = 0; axis < dimension; ++axis) {
            image_.setI32(grid + kPackageWord * axis, source.cellCounts[axis]);
            image_.setF32(grid + kPackageWord * (dimension + axis), source.minimum[axis]);
            image_.setF32(grid + kPackageWord * (2 * dimension + axis), source.maximum[axis]);
        }
        const SPlace lists = grid + kPackageWord * 3 * dimension;
        const uint32_t corners = dimension + 1;
        const uint32_t simplexSize = 2 * kPackageWord + kPackageWord * corners * corners;
        SPlace simplex = image_.setList(lists, source.simplices.size(), simplexSize);
        for (const SGridSource::SSimplex& s : source.simplices) {
            image_.setU32(simplex, s.clipsIndex);
            image_.setU32(simplex + kPackageWord, s.weightsIndex);
            floats(simplex + 2 * kPackageWord, s.coefficients.data(), s.coefficients.size());
            simplex = simplex + simplexSize;
        }
        SPlace cell = image_.setList(lists + 2 * kPackageWord, source.cells.size(), 2 * kPackageWord);
        for (const std::array<uint32_t, 2>& c : source.cells) {
            image_.setU32(cell, c[0]);
            image_.setU32(cell + kPackageWord, c[1]);
            cell = cell + 2 * kPackageWord;
        }
        SPlace entry = image_.setList(lists + 4 * kPackageWord, source.entries.size(), 2);
        for (uint16_t e : source.entries) {
            image_.setU16(entry, e);
            entry = entry + 2;
        }
    }

    CImageWriter& image_;
};

} // namespace

void writeAnimationPackages(CImageWriter& image, SPlace root,
                            const std::vector<SAnimationPackageSource>& packages) {
    CPackageLayout layout(image);
    SPlace record =
        image.setList(root + anim_pack::kRootAnimationPackages, packages.size(), anim_pack::kPackageSize);
    for (const SAnimationPackageSource& package : packages) {
        layout.writePackage(record, package);
        record = record + anim_pack::kPackageSize;
    }
}

void writeIKDescriptions(CImageWriter& image, SPlace root,
                         const std::vector<SIKDescriptionSource>& descriptions) {
    if (descriptions.empty()) return;
    const SPlace list = image.reserve(2 * kPackageWord);
    image.setReference(root + anim_pack::kRootIKDescriptions, list);
    CPackageLayout layout(image);
    SPlace record = image.setList(list, descriptions.size(), anim_pack::kIKDescriptionSize);
    for (const SIKDescriptionSource& description : descriptions) {
        layout.writeIKDescription(record, description);
        record = record + anim_pack::kIKDescriptionSize;
    }
}

} // namespace bdae
