// CResFileManager, part: the version check and the one-time binding of a database image.
#include "lumora/collada/ColladaDatabase.h"
#include "lumora/collada/ResFileFormat.h"
#include "lumora/collada/ResFileManager.h"
#include "lumora/core/Printer.h"

#include <cstring>

namespace lumora {
namespace collada {

using namespace dbrecord;

namespace {

// Stands in a material's effect index for an effect that lives in another file. The other negative
// values have no such meaning and count as out of range.
constexpr int32_t kExternalEffect = -1;

// Binding stores references, never addresses: the place a former index designates, as a 32-bit
// value that resolves from the word's own block, or 0 (null) for an index outside its list.
class CBinder {
public:
    CBinder(CResFile& file, const CColladaDatabase& database)
        : file_(file), database_(database), root_(database.getRoot()) {}

    // Serves materials and effects alike. Only a parameter whose type lies between the first and
    // last sampler types, both included, holds an image index; the value of any other type is
    // plain data and must stay untouched.
    void bindSamplerValues(const SResList& parameters) {
        const SResList images = root_.getImages();
        for (int32_t i = 0; i < parameters.size(); ++i) {
            const int32_t type = parameters[i].i32(kParameterValueType);
            if (type < kFirstSamplerType || type > kLastSamplerType) continue;
            // Two hops: the parameter refers to its value, and the value's first word refers to
            // the word that holds the image index.
            const SResRecord value = parameters[i].ref(kParameterValue).ref(0);
            bindIndex(value, images);
        }
    }

    // The effect word is read as an index and then overwritten in place. With three effects, 0 to
    // 2 become references, -1 takes the path through the other file, and 3 or -2 become 0.
    void bindMaterials() {
        const SResList materials = root_.getMaterials();
        const SResList effects = root_.getEffects();
        for (int32_t i = 0; i < materials.size(); ++i) {
            const SResRecord material = materials[i];
            const int32_t effect = material.i32(kMaterialEffectIndex);
            if (effect != kExternalEffect && (effect < 0 || effect >= effects.size())) {
                file_.storeWord(material, kMaterialEffectIndex, 0);
                continue;
            }
            bindSamplerValues(SResList::of(material, kMaterialParameters, kParameterSize));
            if (effect == kExternalEffect) {
                // The effect lies in another file's image, so it is kept on the file under the
                // material's index, and the material's own word becomes 0.
                file_.setExternalEffect(i, findExternalEffect(material));
                file_.storeWord(material, kMaterialEffectIndex, 0);
            } else {
                // The reference is made for the material's own block because the word sits there
                // and resolves from there.
                file_.storeWord(material, kMaterialEffectIndex,
                                file_.referenceTo(effects[effect], material.getBlock()));
            }
        }
    }

    void bindEffects() {
        const SResList effects = root_.getEffects();
        for (int32_t i = 0; i < effects.size(); ++i)
            for (uint32_t list : kEffectParameterLists)
                bindSamplerValues(SResList::of(effects[i], list, kParameterSize));
    }

    // Only morph controllers are bound. Their data holds a count, then four bytes on a reference
    // to an array of 32-bit geometry indices.
    void bindMorphGeometries() {
        const SResList controllers = root_.getControllers();
        const SResList geometries = root_.getGeometries();
        for (int32_t i = 0; i < controllers.size(); ++i) {
            if (controllers[i].i32(kControllerKind) != ECK_MORPH) continue;
            const SResRecord data = controllers[i].ref(kControllerData);
            const SResRecord indices = data.ref(kControllerGeometries + 4);
            const int32_t count = data.i32(kControllerGeometries);
            // The walk ends at the count or at the first index the record doesn't hold, whichever
            // comes first: k = 3 needs bytes 12 to 15. A negative count binds nothing.
            for (int32_t k = 0; k < count && indices.holds(4u * static_cast<uint32_t>(k), 4); ++k)
                bindIndex(indices.at(4u * static_cast<uint32_t>(k)), geometries);
        }
    }

    void bindEmitterNodes() {
        const SResList emitters = root_.getEmitters();
        for (int32_t i = 0; i < emitters.size(); ++i) {
            if (emitters[i].u8(kEmitterKind) != 1) continue;
            const SResRecord binding = emitters[i].ref(kEmitterBinding);
            const char* id = binding.text(kEmitterBindingNode);
            // The lookup skips the id's first character. The test for an empty id comes first, so
            // the skip can't step past the terminator.
            const SResRecord node = id && *id ? database_.findNodeInScene(id + 1) : SResRecord();
            // Follows the node's instance array to its first entry, and from there the reference
            // four bytes in.
            const SResRecord target = node.ref(kNodeInstances + 4).ref(4);
            file_.storeWord(binding, kEmitterBindingTarget, file_.referenceTo(target, binding.getBlock()));
        }
    }

private:
    // Index and reference share one word, so each word may be bound only once: a second pass would
    // take the reference for an index.
    void bindIndex(const SResRecord& word, const SResList& list) {
        if (!word.holds(0, 4)) return;
        file_.storeWord(word, 0, file_.referenceTo(list[word.i32(0)], word.getBlock()));
    }

    // The effect of a material that names another file; that file stays with this one.
    SResRecord findExternalEffect(const SResRecord& material) {
        const char* fileName = material.text(kMaterialEffectFile);
        if (!fileName) return SResRecord();
        const CColladaDatabase other(fileName);
        // A file that can't be opened is logged and yields an empty record; binding goes on with
        // the next material.
        if (!other) {
            os::Printer::logf(ELL_ERROR, "File : [%s] not found", fileName);
            return SResRecord();
        }
        // The returned record points into the other file, while the local database ends with this
        // function. Handing the file over first keeps the record valid.
        file_.addExternal(other.getResFile());
        const char* url = material.text(kMaterialEffectUrl);
        return url && *url ? other.getEffect(url + 1) : SResRecord();
    }

    CResFile& file_;
    const CColladaDatabase& database_;
    SDatabaseRoot root_;
};

// Segments follow one another in time: each ends no earlier than it starts and starts no earlier than
// the one before ends. Streaming links a segment's block to the block of the time after it, which a
// table out of order makes ambiguous; such a table is dropped, and the file's animations get no
// streamed data.
void checkSegmentTable(CResFile& file, const SDatabaseRoot& root) {
    const SResList segments = SResList::of(root.ref(kRootSegmentTable), 0, kSegmentSize);
    for (int32_t i = 0; i < segments.size(); ++i) {
        const int32_t start = segments[i].i32(kSegmentStart);
        // Touching segments pass: 0-100 then 100-200 is in order, while 0-100 then 90-200 fails at
        // the second. The first segment is checked only against itself.
        if (start <= segments[i].i32(kSegmentEnd) && (i == 0 || start >= segments[i - 1].i32(kSegmentEnd)))
            continue;
        os::Printer::logf(ELL_ERROR, "%s: animation segment %d is out of order; no streamed animation",
                          file.getName().c_str(), i);
        // Clearing the root's reference drops the whole table, so the first bad segment settles
        // the matter and the loop ends.
        file.storeWord(root, kRootSegmentTable, 0);
        return;
    }
}

void logVersionBanner(const CResFile& file, const char* version) {
    os::Printer::log("- Error - Collada binary version check failed -----", ELL_WARNING);
    os::Printer::log((std::string("- Expected versions : ") + resimage::kExpectedVersion).c_str(),
                     ELL_WARNING);
    os::Printer::log(file.getName().c_str(), ELL_WARNING);
    os::Printer::log(version ? version : "", ELL_WARNING);
    os::Printer::log("- The file will be loaded                         -", ELL_WARNING);
}

// Descriptions keep the order of the camera list, so both share the same index. A camera without
// an id or target gets an empty string there.
std::vector<SCameraDescription> readCameras(const SResList& cameras) {
    std::vector<SCameraDescription> descriptions(static_cast<size_t>(cameras.size()));
    for (int32_t i = 0; i < cameras.size(); ++i) {
        const SResRecord camera = cameras[i];
        SCameraDescription& description = descriptions[static_cast<size_t>(i)];
        description.uid = camera.text(kId) ? camera.text(kId) : "";
        description.target = camera.text(kCameraTarget) ? camera.text(kCameraTarget) : "";
        description.orthographic = camera.u32(kCameraOrthographic);
        description.fovyOrMagy = camera.f32(kCameraYFovOrMagy);
        description.aspect = camera.f32(kCameraAspect);
        description.zNear = camera.f32(kCameraZNear);
        description.zFar = camera.f32(kCameraZFar);
        description.up.set(camera.f32(kCameraUp), camera.f32(kCameraUp + 4), camera.f32(kCameraUp + 8));
        description.direction.set(camera.f32(kCameraDirection), camera.f32(kCameraDirection + 4),
                                  camera.f32(kCameraDirection + 8));
    }
    return descriptions;
}

} // namespace

// Answers 0 on every path: a version mismatch is only logged, and binding goes ahead. The file
// must not be null.
int CResFileManager::checkVersion(CResFile* file, io::IReadFile* image) {
    // The smart pointer takes its own reference for the length of this call. The caller must
    // already hold one, or its release at the end would destroy the file.
    const CColladaDatabase database{boost::intrusive_ptr<CResFile>(file)};
    const SDatabaseRoot root = database.getRoot();
    // Comes before the early return because the descriptions live on the file object, not in the
    // image: an image that is already bound still needs them.
    file->setCameraDescriptions(readCameras(root.getCameras()));
    if (!root || root.i32(kRootBound) != 0) return 0;
    const char* version = database.getVersionString();
    if (!version || std::strcmp(version, resimage::kExpectedVersion) != 0) logVersionBanner(*file, version);
    if (file->getStreamedSize() != 0 && image) file->setStreamedFileName(image->getFileName());
    const SResList animations = root.getAnimations();
    for (int32_t i = 0; i < animations.size(); ++i)
        file->setValueApplier(i, database.getValueApplier(animations[i]));
    checkSegmentTable(*file, root);
    CBinder binder(*file, database);
    binder.bindMaterials();
    binder.bindEffects();
    binder.bindMorphGeometries();
    binder.bindEmitterNodes();
    // The mark is stored in the image itself, so a later check of the same image returns before
    // the binder can read references as indices.
    file->storeWord(root, kRootBound, 1);
    return 0;
}

} // namespace collada
} // namespace lumora
