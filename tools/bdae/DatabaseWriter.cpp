#include "bdae/DatabaseWriter.h"

#include "lumora/collada/DatabaseRecords.h"

namespace bdae {

using namespace lumora::collada::dbrecord;

namespace {

constexpr uint32_t kValueDescriptionSize = 0x14;
constexpr uint32_t kChannelSize = 12;
constexpr uint32_t kSelectionSize = 8;
constexpr uint32_t kSegmentTableSize = 8;
constexpr uint32_t kControllerDataSize = kSkinBuffer + 4;
constexpr uint32_t kMeshRecordSize = kMeshParts + 8;
constexpr uint32_t kEmitterBindingSize = 0x3C;
constexpr uint32_t kInstanceRecordSize = 0x20;

class CDatabaseLayout {
public:
    explicit CDatabaseLayout(CImageWriter& image) : image_(image) {}

    SPlace write(const SDatabaseSource& source) {
        const SPlace root = image_.reserve(kRootSize);
        text(root + kRootVersion, source.version);
        image_.setI32(root + kRootUpAxis, source.upAxis);
        image_.setI32(root + kRootBound, source.bound);
        image_.setI32(root + kRootStreamedAnimations, source.streamedAnimations);
        writeAnimations(root, source.animations);
        writeSegments(root, source.segments);
        writeIds(root + kRootClips, source.clips, kClipSize);
        writeIds(root + kRootAnimationSets, source.animationSets, kAnimationSetSize);
        writeCameras(root, source.cameras);
        writeIKRecords(root, source.ikRecords);
        writeLights(root, source.lights);
        writeImages(root, source.images);
        writeEffects(root, source.effects);
        writeMaterials(root, source.materials);
        writeGeometries(root, source.geometries);
        writeControllers(root, source.controllers);
        writeEmitters(root, source.emitters);
        writeForces(root, source.forces);
        writeIds(root + kRootQuads, source.quads, kQuadSize);
        writeVisualScenes(root, source.visualScenes);
        image_.setRoot(root);
        return root;
    }

private:
    // A text field: a reference to the text, or 0 for an empty one.
    void text(SPlace at, const std::string& value) {
        if (!value.empty()) image_.setReference(at, image_.addText(value));
    }

    // A list field: the count and a reference to count records of the size, zeroed.
    SPlace list(SPlace at, size_t count, uint32_t size) {
        image_.setI32(at, static_cast<int32_t>(count));
        if (count == 0) return SPlace();
        const SPlace first = image_.reserve(static_cast<uint32_t>(count) * size);
        image_.setReference(at + 4, first);
        return first;
    }

    void floats(SPlace at, const float* values, size_t count) {
        for (size_t i = 0; i < count; ++i)
            image_.setF32(at + static_cast<uint32_t>(4 * i), values[i]);
    }

    // A word that designates the word holding the value, as parameter entries reach their values.
    void parameterValue(SPlace at, int32_t value) {
        const SPlace holder = image_.reserve(4);
        const SPlace word = image_.reserve(4);
        image_.setI32(word, value);
        image_.setReference(holder, word);
        image_.setReference(at, holder);
    }

    void writeParameters(SPlace at, const std::vector<SParameterSource>& parameters) {
        const SPlace first = list(at, parameters.size(), kParameterSize);
        for (size_t i = 0; i < parameters.size(); ++i) {
            const SPlace entry = first + static_cast<uint32_t>(i * kParameterSize);
            text(entry + kParameterName, parameters[i].name);
            image_.setI32(entry + kParameterValueType, parameters[i].valueType);
            parameterValue(entry + kParameterValue, parameters[i].value);
        }
    }

    void writeIds(SPlace at, const std::vector<std::string>& ids, uint32_t size) {
        const SPlace first = list(at, ids.size(), size);
        for (size_t i = 0; i < ids.size(); ++i)
            text(first + static_cast<uint32_t>(i * size) + kId, ids[i]);
    }

    void writeAnimations(SPlace root, const std::vector<SAnimationSource>& animations) {
        const SPlace first = list(root + kRootAnimations, animations.size(), kAnimationSize);
        for (size_t i = 0; i < animations.size(); ++i) {
            const SAnimationSource& source = animations[i];
            const SPlace record = first + static_cast<uint32_t>(i * kAnimationSize);
            text(record + kId, source.id);
            const SPlace value = image_.reserve(kValueDescriptionSize);
            image_.setI32(value + kValueType, source.valueType);
            image_.setI32(value + kValueClass, source.valueClass);
            image_.setReference(record + kAnimationValue, value);
            const SPlace channel = image_.reserve(kChannelSize);
            text(channel + kChannelTarget, source.target);
            image_.setI32(channel + kChannelKind, source.kind);
            if (source.parameter.empty())
                image_.setU8(channel + kChannelSubTarget, source.subTarget);
            else
                text(channel + kChannelSubTarget, source.parameter);
            image_.setReference(record + kAnimationChannel, channel);
            if (source.hasSelection) {
                const SPlace selection = image_.reserve(kSelectionSize);
                image_.setI32(selection + kSelectionMask, source.selectionMask);
                image_.setI32(selection + kSelectionCount, source.selectionCount);
                image_.setReference(record + kAnimationSelection, selection);
            }
            if (source.encoding >= 0) {
                const SPlace encoding = image_.reserve(4);
                image_.setI32(encoding, source.encoding);
                image_.setReference(record + kAnimationEncoding, encoding);
            }
        }
    }

    void writeSegments(SPlace root, const std::vector<SSegmentSource>& segments) {
        if (segments.empty()) return;
        const SPlace table = image_.reserve(kSegmentTableSize);
        image_.setReference(root + kRootSegmentTable, table);
        const SPlace first = list(table, segments.size(), kSegmentSize);
        for (size_t i = 0; i < segments.size(); ++i) {
            const SPlace entry = first + static_cast<uint32_t>(i * kSegmentSize);
            image_.setI32(entry + kSegmentStart, segments[i].start);
            image_.setI32(entry + kSegmentEnd, segments[i].end);
        }
    }

    void writeCameras(SPlace root, const std::vector<SCameraSource>& cameras) {
        const SPlace first = list(root + kRootCameras, cameras.size(), kCameraSize);
        for (size_t i = 0; i < cameras.size(); ++i) {
            const SCameraSource& source = cameras[i];
            const SPlace record = first + static_cast<uint32_t>(i * kCameraSize);
            text(record + kId, source.id);
            image_.setU32(record + kCameraOrthographic, source.orthographic ? 1 : 0);
            image_.setF32(record + kCameraYFovOrMagy, source.yFovOrMagy);
            image_.setF32(record + kCameraAspect, source.aspect);
            image_.setF32(record + kCameraZNear, source.zNear);
            image_.setF32(record + kCameraZFar, source.zFar);
            floats(record + kCameraUp, source.up.data(), source.up.size());
            floats(record + kCameraDirection, source.direction.data(), source.direction.size());
            text(record + kCameraTarget, source.target);
        }
    }

    void writeIKRecords(SPlace root, const std::vector<SIKSource>& records) {
        if (records.empty()) return;
        const SPlace first = image_.reserve(static_cast<uint32_t>(records.size()) * kIKRecordSize);
        image_.setReference(root + kRootIKRecords, first);
        for (size_t i = 0; i < records.size(); ++i) {
            const SPlace record = first + static_cast<uint32_t>(i * kIKRecordSize);
            const SPlace chains = list(record + kIKChains, records[i].chains.size(), kIKChainSize);
            for (size_t c = 0; c < records[i].chains.size(); ++c)
                list(chains + static_cast<uint32_t>(c * kIKChainSize) + kIKChainJoints,
                     static_cast<size_t>(records[i].chains[c]), kIKJointSize);
        }
    }

    void writeLights(SPlace root, const std::vector<SLightSource>& lights) {
        const SPlace first = list(root + kRootLights, lights.size(), kLightSize);
        for (size_t i = 0; i < lights.size(); ++i) {
            const SPlace record = first + static_cast<uint32_t>(i * kLightSize);
            text(record + kId, lights[i].id);
            for (uint32_t c = 0; c < 4; ++c)
                image_.setU8(record + kLightColor + c, lights[i].color[c]);
            image_.setF32(record + kLightIntensity, lights[i].intensity);
        }
    }

    void writeImages(SPlace root, const std::vector<SImageSource>& images) {
        const SPlace first = list(root + kRootImages, images.size(), kImageSize);
        for (size_t i = 0; i < images.size(); ++i) {
            const SPlace record = first + static_cast<uint32_t>(i * kImageSize);
            text(record + kId, images[i].id);
            text(record + kImageFile, images[i].file);
        }
    }

    void writeEffects(SPlace root, const std::vector<SEffectSource>& effects) {
        const SPlace first = list(root + kRootEffects, effects.size(), kEffectSize);
        for (size_t i = 0; i < effects.size(); ++i) {
            const SPlace record = first + static_cast<uint32_t>(i * kEffectSize);
            text(record + kId, effects[i].id);
            for (size_t l = 0; l < effects[i].parameters.size(); ++l)
                writeParameters(record + kEffectParameterLists[l], effects[i].parameters[l]);
        }
    }

    void writeMaterials(SPlace root, const std::vector<SMaterialSource>& materials) {
        const SPlace first = list(root + kRootMaterials, materials.size(), kMaterialSize);
        for (size_t i = 0; i < materials.size(); ++i) {
            const SMaterialSource& source = materials[i];
            const SPlace record = first + static_cast<uint32_t>(i * kMaterialSize);
            text(record + kId, source.id);
            text(record + kMaterialEffectFile, source.effectFile);
            text(record + kMaterialEffectUrl, source.effectUrl);
            writeParameters(record + kMaterialParameters, source.parameters);
            image_.setI32(record + kMaterialEffectIndex, source.effect);
        }
    }

    void writeGeometries(SPlace root, const std::vector<SGeometrySource>& geometries) {
        const SPlace first = list(root + kRootGeometries, geometries.size(), kGeometrySize);
        for (size_t i = 0; i < geometries.size(); ++i) {
            const SPlace record = first + static_cast<uint32_t>(i * kGeometrySize);
            text(record + kId, geometries[i].id);
            image_.setU32(record + kGeometryExternal, geometries[i].external);
            const SPlace mesh = image_.reserve(kMeshRecordSize);
            list(mesh + kMeshParts, geometries[i].partCount, kMeshPartSize);
            image_.setReference(record + kGeometryRecord, mesh);
        }
    }

    void writeControllers(SPlace root, const std::vector<SControllerSource>& controllers) {
        const SPlace first = list(root + kRootControllers, controllers.size(), kControllerSize);
        for (size_t i = 0; i < controllers.size(); ++i) {
            const SControllerSource& source = controllers[i];
            const SPlace record = first + static_cast<uint32_t>(i * kControllerSize);
            image_.setI32(record + kControllerKind, source.kind);
            text(record + kControllerId, source.id);
            const SPlace data = image_.reserve(kControllerDataSize);
            image_.setReference(record + kControllerData, data);
            const SPlace indices = list(data + kControllerGeometries, source.geometries.size(), 4);
            for (size_t g = 0; g < source.geometries.size(); ++g)
                image_.setI32(indices + static_cast<uint32_t>(4 * g), source.geometries[g]);
            if (!source.weights.empty()) {
                const SPlace weights = image_.reserve(static_cast<uint32_t>(4 * source.weights.size()));
                floats(weights, source.weights.data(), source.weights.size());
                image_.setReference(data + kControllerWeights, weights);
            }
        }
    }

    void writeEmitters(SPlace root, const std::vector<SEmitterSource>& emitters) {
        const SPlace first = list(root + kRootEmitters, emitters.size(), kEmitterSize);
        for (size_t i = 0; i < emitters.size(); ++i) {
            const SPlace record = first + static_cast<uint32_t>(i * kEmitterSize);
            text(record + kId, emitters[i].id);
            image_.setU8(record + kEmitterKind, emitters[i].kind);
            const SPlace binding = image_.reserve(kEmitterBindingSize);
            text(binding + kEmitterBindingNode, emitters[i].nodeUrl);
            image_.setReference(record + kEmitterBinding, binding);
        }
    }

    void writeForces(SPlace root, const std::vector<SForceSource>& forces) {
        const SPlace first = list(root + kRootForces, forces.size(), kForceSize);
        for (size_t i = 0; i < forces.size(); ++i) {
            const SPlace record = first + static_cast<uint32_t>(i * kForceSize);
            text(record + kId, forces[i].id);
            image_.setU8(record + kForceKind, forces[i].kind);
        }
    }

    void writeNodes(SPlace at, const std::vector<SNodeSource>& nodes) {
        const SPlace first = list(at, nodes.size(), kNodeSize);
        for (size_t i = 0; i < nodes.size(); ++i) {
            const SNodeSource& source = nodes[i];
            const SPlace record = first + static_cast<uint32_t>(i * kNodeSize);
            text(record + kId, source.id);
            text(record + kNodeName, source.name);
            floats(record + kNodePosition, source.position.data(), source.position.size());
            floats(record + kNodeRotation, source.rotation.data(), source.rotation.size());
            floats(record + kNodeScale, source.scale.data(), source.scale.size());
            image_.setI32(record + kNodeVisible, source.visible ? 1 : 0);
            writeNodes(record + kNodeChildren, source.children);
            const SPlace entries = list(record + kNodeInstances, source.instances.size(), kInstanceEntrySize);
            for (size_t e = 0; e < source.instances.size(); ++e) {
                const SPlace entry = entries + static_cast<uint32_t>(e * kInstanceEntrySize);
                image_.setI32(entry, source.instances[e].kind);
                const SPlace instance = image_.reserve(kInstanceRecordSize);
                text(instance + kInstanceUrl, source.instances[e].url);
                image_.setReference(entry + 4, instance);
            }
        }
    }

    void writeVisualScenes(SPlace root, const std::vector<SVisualSceneSource>& scenes) {
        const SPlace first = list(root + kRootVisualScenes, scenes.size(), kVisualSceneSize);
        for (size_t i = 0; i < scenes.size(); ++i) {
            const SPlace record = first + static_cast<uint32_t>(i * kVisualSceneSize);
            text(record + kId, scenes[i].id);
            text(record + kVisualSceneName, scenes[i].name);
            writeNodes(record + kVisualSceneNodes, scenes[i].nodes);
        }
    }

    CImageWriter& image_;
};

} // namespace

SPlace writeDatabase(CImageWriter& image, const SDatabaseSource& source) {
    return CDatabaseLayout(image).write(source);
}

std::string databaseImage(const SDatabaseSource& source, const std::string& externalFile) {
    CImageWriter image;
    image.setExternalFile(externalFile);
    writeDatabase(image, source);
    return image.finish();
}

} // namespace bdae
