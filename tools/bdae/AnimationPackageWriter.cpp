#include "bdae/AnimationPackageWriter.h"

#include "lumora/collada/AnimationPackageRecords.h"

namespace bdae {

using namespace lumora::collada::anim_pack;

namespace {

constexpr uint32_t kWord = 4;

class CPackageLayout {
public:
    explicit CPackageLayout(CImageWriter& image) : image_(image) {}

    void writePackage(SPlace record, const SAnimationPackageSource& package) {
        image_.setText(record + kPackageName, package.name);
        SPlace libraries = image_.setList(record + kPackageLibraries, package.libraries.size(), kLibrarySize);
        for (const SAnimationPackageSource::SLibrary& library : package.libraries) {
            image_.setText(libraries + kLibraryName, library.name);
            image_.setText(libraries + kLibraryPath, library.path);
            libraries = libraries + kLibrarySize;
        }
        SPlace clips = image_.setList(record + kPackageClips, package.clips.size(), kClipSize);
        for (const SAnimationPackageSource::SClip& clip : package.clips) {
            image_.setText(clips + kClipLibrary, clip.library);
            image_.setText(clips + kClipName, clip.clip);
            clips = clips + kClipSize;
        }
        SPlace controllers =
            image_.setList(record + kPackageControllers, package.controllers.size(), kControllerSize);
        for (const SParametricControllerSource& controller : package.controllers) {
            writeController(controllers, controller);
            controllers = controllers + kControllerSize;
        }
        image_.setI32(record + kPackageGraphCount, package.graphCount);
    }

    void writeIKDescription(SPlace record, const SIKDescriptionSource& description) {
        const SPlace target = image_.reserve(kIKPartSize);
        image_.setU32(target + kIKPartKind, description.targetKind);
        image_.setText(target + kIKTargetName, description.targetName);
        image_.setReference(record + kIKTarget, target);
        const SPlace chain = image_.reserve(kIKPartSize);
        image_.setU32(chain + kIKPartKind, description.chainKind);
        image_.setI32(chain + kIKChainTable, description.chainTable);
        image_.setReference(record + kIKChain, chain);
        image_.setU32(record + kIKDisabled, description.disabled);
        SPlace constraint =
            image_.setList(record + kIKConstraints, description.constraints.size(), kIKConstraintSize);
        for (const SIKDescriptionSource::SConstraint& c : description.constraints) {
            image_.setU8(constraint, c.enabled);
            image_.setU8(constraint + kIKConstraintFlag, c.flag);
            image_.setU8(constraint + kIKConstraintJoint, c.joint);
            image_.setU8(constraint + kIKConstraintAxis, c.axis);
            image_.setF32(constraint + kIKConstraintMinimum, c.minimum);
            image_.setF32(constraint + kIKConstraintMaximum, c.maximum);
            constraint = constraint + kIKConstraintSize;
        }
    }

private:
    void floats(SPlace at, const float* values, size_t count) {
        for (size_t i = 0; i < count; ++i)
            image_.setF32(at + static_cast<uint32_t>(kWord * i), values[i]);
    }

    // A list of equal-length rows of words or floats.
    template <class Value>
    void rows(SPlace at, const std::vector<std::vector<Value>>& values, uint32_t width) {
        SPlace row = image_.setList(at, values.size(), kWord * width);
        for (const std::vector<Value>& value : values) {
            for (size_t i = 0; i < value.size() && i < width; ++i)
                write(row + static_cast<uint32_t>(kWord * i), value[i]);
            row = row + kWord * width;
        }
    }
    void write(SPlace at, uint32_t value) { image_.setU32(at, value); }
    void write(SPlace at, float value) { image_.setF32(at, value); }

    void writeController(SPlace record, const SParametricControllerSource& controller) {
        image_.setText(record + kControllerName, controller.name);
        image_.setI32(record + kControllerType, controller.type);
        const bool volume = controller.type == 3;
        const SPlace data = image_.reserve(controller.type == 0 ? kData1dSize
                                           : volume             ? kData3dSize
                                                                : kData2dSize);
        image_.setReference(record + kControllerData, data);
        if (!volume) {
            const SPlace axes = image_.reserve(kWord * 6);
            floats(axes, controller.axes.data(), controller.axes.size());
            image_.setReference(data + kData1dAxes, axes);
        }
        if (controller.type == 0) {
            writeCurve(data, controller);
            return;
        }
        const uint32_t width = volume ? 4 : 3;
        const SPlace first = data + (volume ? kData3dClipSets : kData2dClipSets);
        rows(first, controller.clipSets, width);
        rows(first + 2 * kWord, controller.weightVectors, width);
        rows(first + 4 * kWord, controller.weightSets, width);
        writeGrid(data + (volume ? kData3dGrid : kData2dGrid), controller.grid);
    }

    void writeCurve(SPlace data, const SParametricControllerSource& controller) {
        SPlace vertex = image_.setList(data + kData1dVertices, controller.vertices.size(), kVertexSize);
        for (const SParametricControllerSource::SVertex& v : controller.vertices) {
            image_.setU32(vertex, v.clip);
            floats(vertex + kVertexVector, v.vector.data(), v.vector.size());
            image_.setF32(vertex + kVertexParameter, v.parameter);
            vertex = vertex + kVertexSize;
        }
        SPlace segment = image_.setList(data + kData1dSegments, controller.segments.size(), kSegmentSize);
        for (const std::array<uint16_t, 2>& s : controller.segments) {
            image_.setU16(segment, s[0]);
            image_.setU16(segment + 2, s[1]);
            segment = segment + kSegmentSize;
        }
    }

    // Cell counts, minimum and maximum per axis, then the simplex, cell and entry lists.
    void writeGrid(SPlace grid, const SGridSource& source) {
        const uint32_t dimension = static_cast<uint32_t>(source.cellCounts.size());
        for (uint32_t axis = 0; axis < dimension; ++axis) {
            image_.setI32(grid + kWord * axis, source.cellCounts[axis]);
            image_.setF32(grid + kWord * (dimension + axis), source.minimum[axis]);
            image_.setF32(grid + kWord * (2 * dimension + axis), source.maximum[axis]);
        }
        const SPlace lists = grid + kWord * 3 * dimension;
        const uint32_t corners = dimension + 1;
        const uint32_t simplexSize = 2 * kWord + kWord * corners * corners;
        SPlace simplex = image_.setList(lists, source.simplices.size(), simplexSize);
        for (const SGridSource::SSimplex& s : source.simplices) {
            image_.setU32(simplex, s.clipsIndex);
            image_.setU32(simplex + kWord, s.weightsIndex);
            floats(simplex + 2 * kWord, s.coefficients.data(), s.coefficients.size());
            simplex = simplex + simplexSize;
        }
        SPlace cell = image_.setList(lists + 2 * kWord, source.cells.size(), 2 * kWord);
        for (const std::array<uint32_t, 2>& c : source.cells) {
            image_.setU32(cell, c[0]);
            image_.setU32(cell + kWord, c[1]);
            cell = cell + 2 * kWord;
        }
        SPlace entry = image_.setList(lists + 4 * kWord, source.entries.size(), 2);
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
    SPlace record = image.setList(root + kRootAnimationPackages, packages.size(), kPackageSize);
    for (const SAnimationPackageSource& package : packages) {
        layout.writePackage(record, package);
        record = record + kPackageSize;
    }
}

void writeIKDescriptions(CImageWriter& image, SPlace root,
                         const std::vector<SIKDescriptionSource>& descriptions) {
    if (descriptions.empty()) return;
    const SPlace list = image.reserve(2 * kWord);
    image.setReference(root + kRootIKDescriptions, list);
    CPackageLayout layout(image);
    SPlace record = image.setList(list, descriptions.size(), kIKDescriptionSize);
    for (const SIKDescriptionSource& description : descriptions) {
        layout.writeIKDescription(record, description);
        record = record + kIKDescriptionSize;
    }
}

} // namespace bdae
