#include "bdae/DatabaseWriter.h"
#include "lumora/collada/AnimationPackageRecords.h"
#include "lumora/collada/BillboardSceneNode.h"

#include "bdae/SkinWriter.h"
#include "lumora/collada/DatabaseRecords.h"
#include "lumora/collada/EffectRecords.h"
#include "lumora/collada/InstanceRecords.h"
#include "lumora/collada/MaterialValues.h"
#include "lumora/collada/SkinRecords.h"
#include "lumora/scene/MeshRecords.h"

#include <algorithm>
#include <cstring>

namespace bdae {
namespace {

namespace dbrecord = lumora::collada::dbrecord;

constexpr uint32_t kKeepSamplerState = 255; // a wrap or filter state the texture keeps
constexpr uint32_t kChannelSize = 12;
constexpr uint32_t kSelectionSize = 12;
constexpr uint32_t kEncodingSize = 12;
constexpr uint32_t kHalfWord = 16;
constexpr uint32_t kSegmentTableSize = 8;
constexpr uint32_t kControllerDataSize = lumora::collada::skinrecord::kDataSize;
constexpr uint32_t kEmitterBindingSize = 0x3C;

// The streamed region and, for each block record, the block's offset in the region.
struct SStreamedRegion {
    std::string bytes;
    std::vector<std::pair<SPlace, uint32_t>> blocks;
};

class CDatabaseLayout {
public:
    explicit CDatabaseLayout(CImageWriter& image) : image_(image) {}

    SPlace write(const SDatabaseSource& source) {
        const SPlace root = image_.reserve(dbrecord::kRootSize);
        text(root + dbrecord::kRootVersion, source.version);
        image_.setI32(root + dbrecord::kRootUpAxis, source.upAxis);
        image_.setI32(root + dbrecord::kRootBound, source.bound);
        image_.setI32(root + dbrecord::kRootStreamedAnimations, source.streamedAnimations);
        image_.setU32(root + dbrecord::kRootAnimationFlags, source.animationFlags);
        image_.setI32(root + dbrecord::kRootAnimationStart, source.animationStart);
        image_.setI32(root + dbrecord::kRootAnimationEnd, source.animationEnd);
        image_.setI32(root + dbrecord::kRootSharedKeyTimes, source.sharedKeyTimes ? 1 : 0);
        writeAnimations(root, source.animations);
        if (!source.events.empty()) writeEvents(root, source.events.front());
        writeSegments(root, source.segments);
        writeClips(root, source);
        writeAnimationSets(root, source);
        writeCameras(root, source.cameras);
        writeIKRecords(root, source.ikRecords);
        writeLights(root, source.lights);
        writeImages(root, source.images);
        writeEffects(root, source.effects);
        writeMaterials(root, source.materials);
        image_.setI32(root + dbrecord::kRootStreamedGeometry, source.streamGeometry ? 1 : 0);
        writeGeometries(root, source.geometries, source.streamGeometry);
        image_.setI32(root + dbrecord::kRootControllerFlag, source.streamSkins ? 1 : 0);
        writeControllers(root, source.controllers, source.streamSkins);
        writeEmitters(root, source.emitters);
        writeForces(root, source.forces);
        writeIds(root + dbrecord::kRootQuads, source.quads, dbrecord::kQuadSize);
        writeVisualScenes(root, source.visualScenes);
        records(root + lumora::collada::instrecord::kRootSceneInstances, source.sceneInstances,
                lumora::collada::instrecord::kSceneInstanceSize,
                [this](SPlace entry, const SInstanceSource& scene) {
                    image_.setI32(entry, scene.kind);
                    const SPlace instance = image_.reserve(4);
                    text(instance, scene.url);
                    image_.setReference(entry + 4, instance);
                });
        writeAnimationPackages(image_, root, source.animationPackages);
        writeIKDescriptions(image_, root, source.ikDescriptions);
        image_.setRoot(root);
        return root;
    }

private:
    // A text field: a reference to the text, or 0 for an empty one.
    void text(SPlace at, const std::string& value) { image_.setText(at, value); }

    // A list field: the count and a reference to count records of the size, zeroed.
    SPlace list(SPlace at, size_t count, uint32_t size) { return image_.setList(at, count, size); }

    // A list field of one record per item, each filled by fill (record place, item).
    template <class Item, class Fill>
    void records(SPlace at, const std::vector<Item>& items, uint32_t size, Fill fill) {
        const SPlace first = list(at, items.size(), size);
        for (size_t i = 0; i < items.size(); ++i)
            fill(first + static_cast<uint32_t>(i * size), items[i]);
    }

    void floats(SPlace at, const float* values, size_t count) {
        for (size_t i = 0; i < count; ++i)
            image_.setF32(at + static_cast<uint32_t>(4 * i), values[i]);
    }

    // A word that designates the word holding the value data, as parameter entries reach their values.
    void parameterValue(SPlace at, const SParameterSource& parameter) {
        const SPlace holder = image_.reserve(4);
        const size_t words = parameter.words.empty() ? 1 : parameter.words.size();
        const SPlace data = image_.reserve(static_cast<uint32_t>(4 * words));
        if (parameter.words.empty()) image_.setI32(data, parameter.value);
        for (size_t w = 0; w < parameter.words.size(); ++w)
            image_.setU32(data + static_cast<uint32_t>(4 * w), parameter.words[w]);
        for (const auto& cell : parameter.texts)
            text(data + 4 * cell.first, cell.second);
        image_.setReference(holder, data);
        image_.setReference(at, holder);
    }

    void writeParameters(SPlace at, const std::vector<SParameterSource>& parameters) {
        records(at, parameters, dbrecord::kParameterSize,
                [this](SPlace entry, const SParameterSource& parameter) {
                    text(entry + dbrecord::kParameterName, parameter.name);
                    image_.setU32(entry + dbrecord::kParameterSemantic, parameter.semantic);
                    image_.setI32(entry + dbrecord::kParameterValueType, parameter.valueType);
                    image_.setU32(entry + dbrecord::kParameterDimensions, parameter.dimensions);
                    if (parameter.count >= 0) {
                        const SPlace count = image_.reserve(4);
                        image_.setI32(count, parameter.count);
                        image_.setReference(entry + dbrecord::kParameterCount, count);
                    }
                    parameterValue(entry + dbrecord::kParameterValue, parameter);
                });
    }

    void writeIds(SPlace at, const std::vector<std::string>& ids, uint32_t size) {
        records(at, ids, size,
                [this](SPlace record, const std::string& id) { text(record + dbrecord::kId, id); });
    }

    void writeSampler(SPlace value, SPlace channel, const SSamplerSource& sampler) {
        image_.setI32(value + dbrecord::kSamplerInterpolation, sampler.interpolation);
        image_.setI32(value + dbrecord::kValueType, sampler.valueType);
        image_.setU32(value + dbrecord::kSamplerInputBuffer, sampler.inputBuffer);
        image_.setI32(value + dbrecord::kValueClass, sampler.valueClass);
        image_.setU32(value + dbrecord::kSamplerOutputBuffer, sampler.outputBuffer);
        image_.setU32(value + dbrecord::kSamplerValueOffset,
                      sampler.valueOffset | static_cast<uint32_t>(sampler.keyStride) << kHalfWord);
        text(channel + dbrecord::kChannelTarget, sampler.target);
        image_.setI32(channel + dbrecord::kChannelKind, sampler.kind);
        image_.setU8(channel + dbrecord::kChannelSubTarget, sampler.subTarget);
    }

    void writeAnimations(SPlace root, const std::vector<SAnimationSource>& animations) {
        records(root + dbrecord::kRootAnimations, animations, dbrecord::kAnimationSize,
                [this](SPlace record, const SAnimationSource& source) {
                    text(record + dbrecord::kId, source.id);
                    std::vector<SSamplerSource> samplers = {
                        {source.interpolation, source.valueType, source.valueClass, source.inputBuffer,
                         source.outputBuffer, source.valueOffset, source.keyStride, source.target,
                         source.kind, source.subTarget}};
                    samplers.insert(samplers.end(), source.moreSamplers.begin(), source.moreSamplers.end());
                    const auto count = static_cast<uint32_t>(samplers.size());
                    const SPlace values = image_.reserve(dbrecord::kSamplerSize * count);
                    const SPlace channels = image_.reserve(kChannelSize * count);
                    for (uint32_t i = 0; i < count; ++i)
                        writeSampler(values + dbrecord::kSamplerSize * i, channels + kChannelSize * i,
                                     samplers[i]);
                    if (!source.parameter.empty())
                        text(channels + dbrecord::kChannelSubTarget, source.parameter);
                    if (source.samplerCount > 0)
                        image_.setReference(record + dbrecord::kAnimationValue, values);
                    image_.setI32(record + dbrecord::kAnimationSamplerCount, source.samplerCount);
                    image_.setReference(record + dbrecord::kAnimationChannel, channels);
                    if (source.hasSelection || !source.staticValue.empty()) {
                        const SPlace selection = image_.reserve(kSelectionSize);
                        image_.setI32(selection + dbrecord::kSelectionMask, source.selectionMask);
                        image_.setI32(selection + dbrecord::kSelectionCount, source.selectionCount);
                        floatArray(selection + dbrecord::kSelectionValue, source.staticValue);
                        image_.setReference(record + dbrecord::kAnimationSelection, selection);
                    }
                    if (source.encoding >= 0) {
                        const SPlace encoding = image_.reserve(kEncodingSize);
                        image_.setI32(encoding, source.encoding);
                        floatArray(encoding + dbrecord::kEncodingScale, source.scale);
                        floatArray(encoding + dbrecord::kEncodingBias, source.bias);
                        image_.setReference(record + dbrecord::kAnimationEncoding, encoding);
                    }
                });
    }

    // A reference to the floats, or 0 when there are none.
    void floatArray(SPlace at, const std::vector<float>& values) {
        if (values.empty()) return;
        const SPlace data = image_.reserve(static_cast<uint32_t>(values.size() * sizeof(float)));
        floats(data, values.data(), values.size());
        image_.setReference(at, data);
    }

    void writeEvents(SPlace root, const SEventTableSource& events) {
        const SPlace table = image_.reserve(dbrecord::kEventTableSize);
        image_.setReference(root + dbrecord::kRootEventTable, table);
        image_.setI32(table + dbrecord::kEventKeyType, events.keyType);
        image_.setI32(table + dbrecord::kEventKeyCount,
                      events.keyCount >= 0 ? events.keyCount : static_cast<int32_t>(events.keys.size()));
        if (events.keys.empty()) return;
        const uint32_t keySize = events.keyType == 1 ? 1 : events.keyType == 3 ? 2 : 4;
        const SPlace keys = image_.reserve(static_cast<uint32_t>(events.keys.size()) * keySize);
        for (size_t i = 0; i < events.keys.size(); ++i) {
            const SPlace at = keys + static_cast<uint32_t>(i * keySize);
            if (keySize == 1)
                image_.setU8(at, static_cast<uint8_t>(events.keys[i]));
            else if (keySize == 2)
                image_.setU16(at, static_cast<uint16_t>(events.keys[i]));
            else
                image_.setI32(at, events.keys[i]);
        }
        image_.setReference(table + dbrecord::kEventKeys, keys);
        const SPlace lists =
            image_.reserve(static_cast<uint32_t>(events.names.size()) * dbrecord::kEventNameListSize);
        image_.setReference(table + dbrecord::kEventNameLists, lists);
        for (size_t i = 0; i < events.names.size(); ++i) {
            const SPlace list = lists + static_cast<uint32_t>(i * dbrecord::kEventNameListSize);
            image_.setI32(list, static_cast<int32_t>(events.names[i].size()));
            if (events.names[i].empty()) continue;
            const SPlace names = image_.reserve(static_cast<uint32_t>(events.names[i].size()) * 4);
            for (size_t j = 0; j < events.names[i].size(); ++j)
                text(names + static_cast<uint32_t>(4 * j), events.names[i][j]);
            image_.setReference(list + 4, names);
        }
    }

    void writeAnimationSets(SPlace root, const SDatabaseSource& source) {
        const SPlace first = list(root + dbrecord::kRootAnimationSets, source.animationSets.size(),
                                  dbrecord::kAnimationSetSize);
        for (size_t i = 0; i < source.animationSets.size(); ++i) {
            const SPlace set = first + static_cast<uint32_t>(i * dbrecord::kAnimationSetSize);
            text(set + dbrecord::kId, source.animationSets[i]);
            if (i >= source.animationSetLibraries.size()) continue;
            const std::vector<std::string>& libraries = source.animationSetLibraries[i];
            const SPlace entries = list(set + dbrecord::kAnimationSetLibraries, libraries.size(),
                                        dbrecord::kAnimationSetLibrarySize);
            for (size_t j = 0; j < libraries.size(); ++j)
                text(entries + static_cast<uint32_t>(j * dbrecord::kAnimationSetLibrarySize) +
                         dbrecord::kAnimationSetLibraryUrl,
                     libraries[j]);
        }
    }

    void writeClips(SPlace root, const SDatabaseSource& source) {
        std::vector<SClipSource> clips;
        for (const std::string& id : source.clips)
            clips.push_back(SClipSource{id, 0, 0});
        clips.insert(clips.end(), source.timedClips.begin(), source.timedClips.end());
        records(root + dbrecord::kRootClips, clips, dbrecord::kClipSize,
                [this](SPlace record, const SClipSource& clip) {
                    text(record + dbrecord::kId, clip.id);
                    image_.setI32(record + dbrecord::kClipStart, clip.start);
                    image_.setI32(record + dbrecord::kClipEnd, clip.end);
                });
    }

    void writeSegments(SPlace root, const std::vector<SSegmentSource>& segments) {
        if (segments.empty()) return;
        const SPlace table = image_.reserve(kSegmentTableSize);
        image_.setReference(root + dbrecord::kRootSegmentTable, table);
        records(table, segments, dbrecord::kSegmentSize, [this](SPlace entry, const SSegmentSource& segment) {
            image_.setI32(entry + dbrecord::kSegmentStart, segment.start);
            image_.setI32(entry + dbrecord::kSegmentEnd, segment.end);
            if (segment.block.empty()) return;
            using namespace lumora::collada::meshrecord;
            const SPlace data = entry + dbrecord::kSegmentData;
            if (segment.embedded) {
                // No file offset and no size: the payload is the one the resident field designates.
                const uint32_t skipped = 4 * segment.relocationCount;
                const SPlace payload = image_.reserve(static_cast<uint32_t>(segment.block.size()) - skipped);
                for (uint32_t at = skipped; at + 4 <= segment.block.size(); at += 4) {
                    uint32_t word = 0;
                    std::memcpy(&word, segment.block.data() + at, sizeof(word));
                    image_.setU32(payload + (at - skipped), word);
                }
                image_.setReference(data + kBlockResident, payload);
                return;
            }
            image_.setU32(data + kBlockRelocationCount, segment.relocationCount);
            image_.setU32(data + kBlockDataSize,
                          static_cast<uint32_t>(segment.block.size()) - 4 * segment.relocationCount);
            streamed_.blocks.emplace_back(data, static_cast<uint32_t>(streamed_.bytes.size()));
            streamed_.bytes += segment.block;
        });
    }

    void writeCameras(SPlace root, const std::vector<SCameraSource>& cameras) {
        records(root + dbrecord::kRootCameras, cameras, dbrecord::kCameraSize,
                [this](SPlace record, const SCameraSource& source) {
                    text(record + dbrecord::kId, source.id);
                    image_.setU32(record + dbrecord::kCameraOrthographic, source.orthographic ? 1 : 0);
                    image_.setF32(record + dbrecord::kCameraYFovOrMagy, source.yFovOrMagy);
                    image_.setF32(record + dbrecord::kCameraAspect, source.aspect);
                    image_.setF32(record + dbrecord::kCameraZNear, source.zNear);
                    image_.setF32(record + dbrecord::kCameraZFar, source.zFar);
                    floats(record + dbrecord::kCameraUp, source.up.data(), source.up.size());
                    floats(record + dbrecord::kCameraDirection, source.direction.data(),
                           source.direction.size());
                    text(record + dbrecord::kCameraTarget, source.target);
                });
    }

    void writeIKRecords(SPlace root, const std::vector<SIKSource>& records) {
        if (records.empty()) return;
        const SPlace first = image_.reserve(static_cast<uint32_t>(records.size()) * dbrecord::kIKRecordSize);
        image_.setReference(root + dbrecord::kRootIKRecords, first);
        for (size_t i = 0; i < records.size(); ++i) {
            const SPlace record = first + static_cast<uint32_t>(i * dbrecord::kIKRecordSize);
            const SPlace chains =
                list(record + dbrecord::kIKChains, records[i].chains.size(), dbrecord::kIKChainSize);
            std::vector<SPlace> joints;
            for (size_t c = 0; c < records[i].chains.size(); ++c)
                joints.push_back(list(chains + static_cast<uint32_t>(c * dbrecord::kIKChainSize) +
                                          dbrecord::kIKChainJoints,
                                      static_cast<size_t>(records[i].chains[c]), dbrecord::kIKJointSize));
            writeJointAxes(joints, records[i].axes);
        }
    }

    void writeJointAxes(const std::vector<SPlace>& joints, const std::vector<SIKSource::SJointAxis>& axes) {
        using namespace lumora::collada::anim_pack;
        for (const SIKSource::SJointAxis& axis : axes) {
            const SPlace entry = joints.at(static_cast<size_t>(axis.chain)) +
                                 static_cast<uint32_t>(axis.joint) * dbrecord::kIKJointSize;
            image_.setU32(entry + kJointAxisKind, axis.kind);
            floats(entry + kJointAxisVector, axis.axis.data(), axis.axis.size());
        }
    }

    void writeLights(SPlace root, const std::vector<SLightSource>& lights) {
        records(root + dbrecord::kRootLights, lights, dbrecord::kLightSize,
                [this](SPlace record, const SLightSource& light) {
                    text(record + dbrecord::kId, light.id);
                    for (uint32_t c = 0; c < 4; ++c)
                        image_.setU8(record + dbrecord::kLightColor + c, light.color[c]);
                    image_.setF32(record + dbrecord::kLightIntensity, light.intensity);
                    image_.setU32(record + dbrecord::kLightKind, light.kind);
                    image_.setU32(record + dbrecord::kLightShadows, light.shadows ? 1 : 0);
                    image_.setF32(record + dbrecord::kLightFirstExtra, light.firstExtra);
                    floats(record + dbrecord::kLightAttenuation, light.attenuation.data(),
                           light.attenuation.size());
                    image_.setF32(record + dbrecord::kLightInnerCone, light.innerCone);
                    image_.setF32(record + dbrecord::kLightOuterCone, light.outerCone);
                    image_.setF32(record + dbrecord::kLightFalloff, light.falloff);
                });
    }

    void writeImages(SPlace root, const std::vector<SImageSource>& images) {
        records(root + dbrecord::kRootImages, images, dbrecord::kImageSize,
                [this](SPlace record, const SImageSource& image) {
                    text(record + dbrecord::kId, image.id);
                    text(record + dbrecord::kImageFile, image.file);
                });
    }

    void writeEffects(SPlace root, const std::vector<SEffectSource>& effects) {
        records(root + dbrecord::kRootEffects, effects, dbrecord::kEffectSize,
                [this](SPlace record, const SEffectSource& effect) {
                    text(record + dbrecord::kId, effect.id);
                    text(record + dbrecord::kEffectName, effect.name);
                    for (size_t l = 0; l < effect.parameters.size(); ++l)
                        writeParameters(record + dbrecord::kEffectParameterLists[l], effect.parameters[l]);
                    writeProfile(image_, record + dbrecord::kEffectFixedProfile, effect.profiles[EPS_FIXED],
                                 false);
                    writeProfile(image_, record + dbrecord::kEffectProgrammableProfile,
                                 effect.profiles[EPS_PROGRAMMABLE], true);
                });
    }

    void writeMaterials(SPlace root, const std::vector<SMaterialSource>& materials) {
        records(root + dbrecord::kRootMaterials, materials, dbrecord::kMaterialSize,
                [this](SPlace record, const SMaterialSource& source) {
                    text(record + dbrecord::kId, source.id);
                    text(record + dbrecord::kMaterialEffectFile, source.effectFile);
                    text(record + dbrecord::kMaterialEffectUrl, source.effectUrl);
                    writeParameters(record + dbrecord::kMaterialParameters, source.parameters);
                    image_.setI32(record + dbrecord::kMaterialEffectIndex, source.effect);
                });
    }

    void writeGeometries(SPlace root, const std::vector<SGeometrySource>& geometries, bool streamed) {
        records(root + dbrecord::kRootGeometries, geometries, dbrecord::kGeometrySize,
                [this, streamed](SPlace record, const SGeometrySource& geometry) {
                    text(record + dbrecord::kId, geometry.id);
                    image_.setU32(record + dbrecord::kGeometryExternal, geometry.external);
                    const SPlace mesh = streamed
                                            ? streamedBlock([&geometry](uint32_t& size, uint32_t& count) {
                                                  return streamedMeshBlock(geometry.mesh, size, count);
                                              })
                                            : writeMeshRecord(image_, geometry.mesh, geometry.partCount);
                    image_.setReference(record + dbrecord::kGeometryRecord, mesh);
                });
    }

    // A block record whose data, written by make (size, relocation count), goes to the streamed region.
    template <class Make> SPlace streamedBlock(Make make) {
        using namespace lumora::collada::meshrecord;
        const SPlace block = image_.reserve(kBlockSize);
        uint32_t size = 0;
        uint32_t count = 0;
        const std::string bytes = make(size, count);
        image_.setU32(block + kBlockRelocationCount, count);
        image_.setU32(block + kBlockDataSize, size);
        streamed_.blocks.emplace_back(block, static_cast<uint32_t>(streamed_.bytes.size()));
        streamed_.bytes += bytes;
        return block;
    }

    void writeControllers(SPlace root, const std::vector<SControllerSource>& controllers, bool streamSkins) {
        records(root + dbrecord::kRootControllers, controllers, dbrecord::kControllerSize,
                [this, streamSkins](SPlace record, const SControllerSource& source) {
                    image_.setI32(record + dbrecord::kControllerKind, source.kind);
                    text(record + dbrecord::kControllerId, source.id);
                    if (source.kind == dbrecord::ECK_SKIN && streamSkins) {
                        image_.setReference(record + dbrecord::kControllerData,
                                            streamedBlock([&source](uint32_t& size, uint32_t& count) {
                                                return streamedSkinBlock(source.skin, size, count);
                                            }));
                        return;
                    }
                    const SPlace data = image_.reserve(kControllerDataSize);
                    image_.setReference(record + dbrecord::kControllerData, data);
                    if (source.kind == dbrecord::ECK_SKIN) {
                        writeSkinRecord(image_, data, source.skin);
                        return;
                    }
                    const SPlace indices =
                        list(data + dbrecord::kControllerGeometries, source.geometries.size(), 4);
                    for (size_t g = 0; g < source.geometries.size(); ++g)
                        image_.setI32(indices + static_cast<uint32_t>(4 * g), source.geometries[g]);
                    if (!source.weights.empty()) {
                        const SPlace weights =
                            image_.reserve(static_cast<uint32_t>(4 * source.weights.size()));
                        floats(weights, source.weights.data(), source.weights.size());
                        image_.setReference(data + dbrecord::kControllerWeights, weights);
                    }
                    if (source.kind == dbrecord::ECK_MORPH) {
                        text(data + dbrecord::kMorphBase, source.base);
                        image_.setI32(data + dbrecord::kMorphMethod, source.method);
                    }
                    if (source.kind == dbrecord::ECK_LOD_SELECTOR) writeSelector(data, source);
                });
    }

    void writeSelector(SPlace data, const SControllerSource& source) {
        image_.setU32(data + dbrecord::kLODSelectorKind, source.selector);
        image_.setI32(data + dbrecord::kLODLevelCount,
                      source.levelCount >= 0 ? source.levelCount
                                             : static_cast<int32_t>(source.thresholds.size() + 1));
        for (const auto& values : {std::make_pair(dbrecord::kLODThresholds, &source.thresholds),
                                   std::make_pair(dbrecord::kLODHysteresis, &source.hysteresis)})
            if (!values.second->empty()) {
                const SPlace array = image_.reserve(static_cast<uint32_t>(4 * values.second->size()));
                floats(array, values.second->data(), values.second->size());
                image_.setReference(data + values.first, array);
            }
    }

    void writeEmitters(SPlace root, const std::vector<SEmitterSource>& emitters) {
        records(root + dbrecord::kRootEmitters, emitters, dbrecord::kEmitterSize,
                [this](SPlace record, const SEmitterSource& emitter) {
                    text(record + dbrecord::kId, emitter.id);
                    image_.setU8(record + dbrecord::kEmitterKind, emitter.kind);
                    writeEmitterSettings(record, emitter);
                    if (!emitter.render.empty()) return;
                    const SPlace binding = image_.reserve(kEmitterBindingSize);
                    text(binding + dbrecord::kEmitterBindingNode, emitter.nodeUrl);
                    image_.setReference(record + dbrecord::kEmitterBinding, binding);
                });
    }

    void writeEmitterSettings(SPlace record, const SEmitterSource& emitter) {
        constexpr uint32_t kEmitterName = 0x04;
        constexpr uint32_t kShapeSizes = 0x18;
        if (!emitter.name.empty()) text(record + kEmitterName, emitter.name);
        for (const auto& word : emitter.words)
            image_.setU32(record + word.first, word.second);
        for (const auto& byte : emitter.bytes)
            image_.setU8(record + byte.first, byte.second);
        if (!emitter.shapeSizes.empty()) {
            const SPlace sizes = image_.reserve(static_cast<uint32_t>(4 * emitter.shapeSizes.size()));
            floats(sizes, emitter.shapeSizes.data(), emitter.shapeSizes.size());
            image_.setReference(record + kShapeSizes, sizes);
        }
        if (!emitter.render.empty()) {
            const SPlace render =
                image_.reserve(std::max<uint32_t>(kEmitterBindingSize, emitter.render.size()));
            for (size_t i = 0; i < emitter.render.size(); ++i)
                image_.setU8(render + static_cast<uint32_t>(i), emitter.render[i]);
            image_.setReference(record + dbrecord::kEmitterBinding, render);
        }
    }

    void writeForces(SPlace root, const std::vector<SForceSource>& forces) {
        records(root + dbrecord::kRootForces, forces, dbrecord::kForceSize,
                [this](SPlace record, const SForceSource& force) {
                    text(record + dbrecord::kId, force.id);
                    image_.setU8(record + dbrecord::kForceKind, force.kind);
                    writeForceSettings(record, force);
                });
    }

    void writeForceSettings(SPlace record, const SForceSource& force) {
        constexpr uint32_t kForceName = 0x04;
        constexpr uint32_t kForceIsAbsolute = 0x09;
        constexpr uint32_t kForceData = 0x0C;
        if (!force.name.empty()) text(record + kForceName, force.name);
        image_.setU8(record + kForceIsAbsolute, force.isAbsolute);
        if (force.data.empty()) return;
        const SPlace data = image_.reserve(static_cast<uint32_t>(4 * force.data.size()));
        for (size_t i = 0; i < force.data.size(); ++i)
            image_.setU32(data + static_cast<uint32_t>(4 * i), force.data[i]);
        image_.setReference(record + kForceData, data);
    }

    void writeNodes(SPlace at, const std::vector<SNodeSource>& nodes) {
        records(at, nodes, dbrecord::kNodeSize,
                [this](SPlace record, const SNodeSource& source) { writeNodeRecord(record, source); });
    }

    void writeNodeRecord(SPlace record, const SNodeSource& source) {
        text(record + dbrecord::kId, source.id);
        text(record + dbrecord::kNodeName, source.name);
        text(record + dbrecord::kNodeScopeId, source.sid);
        if (source.hasExtra) {
            const SPlace extra = image_.reserve(4);
            image_.setU32(extra, source.extra);
            image_.setReference(record + dbrecord::kNodeExtra, extra);
        }
        floats(record + dbrecord::kNodePosition, source.position.data(), source.position.size());
        floats(record + dbrecord::kNodeRotation, source.rotation.data(), source.rotation.size());
        floats(record + dbrecord::kNodeScale, source.scale.data(), source.scale.size());
        image_.setI32(record + dbrecord::kNodeVisible, source.visible ? 1 : 0);
        writeNodes(record + dbrecord::kNodeChildren, source.children);
        if (source.billboard) writeBillboard(record, source);
        records(
            record + dbrecord::kNodeInstances, source.instances, dbrecord::kInstanceEntrySize,
            [this](SPlace entry, const SInstanceSource& instance) { writeInstanceEntry(entry, instance); });
    }

    void writeBillboard(SPlace node, const SNodeSource& source) {
        using lumora::collada::SBillboardInfo;
        const SPlace billboard = image_.reserve(SBillboardInfo::kRecordSize);
        image_.setU32(billboard, source.billboardAxisMode);
        image_.setU32(billboard + SBillboardInfo::kFacingModeOffset, source.billboardFacingMode);
        floats(billboard + SBillboardInfo::kFrontAxisOffset, source.billboardFront.data(),
               source.billboardFront.size());
        floats(billboard + SBillboardInfo::kUpAxisOffset, source.billboardUp.data(),
               source.billboardUp.size());
        image_.setReference(node + lumora::collada::instrecord::kNodeBillboard, billboard);
    }

    void writeInstanceEntry(SPlace entry, const SInstanceSource& source) {
        using namespace lumora::collada::instrecord;
        image_.setI32(entry + kEntryKind, source.kind);
        if (source.kind == EIK_LOD_GROUP) {
            image_.setReference(entry + kEntryRecord, writeLod(source.lodGroup.front()));
            return;
        }
        const SPlace instance = image_.reserve(kRecordSize);
        image_.setReference(entry + kEntryRecord, instance);
        if (source.kind == EIK_MODULAR_SKIN) {
            writeModularSkin(instance, source);
            return;
        }
        if (source.kind == EIK_LOD_MESH) {
            text(instance + kLODMeshUrl, source.url);
            records(instance + kLODMeshLevels, source.levels, kLODLevelSize,
                    [this](SPlace level, const SInstanceSource& levelSource) {
                        writeInstanceEntry(level, levelSource);
                    });
            return;
        }
        text(instance + kFile, source.file);
        text(instance + kUrl, source.url);
        switch (source.kind) {
        case EIK_LIGHT:
            image_.setI32(instance + kLightLayer, source.layer);
            return;
        case EIK_MODULAR_SKIN:
            image_.setI32(instance + kModularSkinLayer, source.layer);
            return;
        default:
            break;
        }
        image_.setI32(instance + kLayer, source.layer);
        if (source.kind == EIK_EMITTER) image_.setU32(instance + kEmitterBufferWord, source.bufferWord);
        if (!source.forces.empty()) {
            const SPlace references = list(instance + dbrecord::kInstanceData, source.forces.size(), 4);
            for (size_t f = 0; f < source.forces.size(); ++f)
                text(references + static_cast<uint32_t>(4 * f), source.forces[f]);
        }
        const SPlace bindings =
            list(instance + kBindings, source.materials.size(), dbrecord::kBindingRecordSize);
        for (size_t b = 0; b < source.materials.size(); ++b) {
            const SPlace binding = bindings + static_cast<uint32_t>(b * dbrecord::kBindingRecordSize);
            image_.setI32(binding + dbrecord::kBindingRecordMaterial, source.materials[b]);
            text(binding + kBindingFile, source.materialFile);
            text(binding + kBindingUrl, source.materialUrl);
        }
    }

    void writeModularSkin(SPlace record, const SInstanceSource& source) {
        constexpr uint32_t kCategorySize = 16;
        constexpr uint32_t kModuleSize = 8;
        using namespace lumora::collada::instrecord;
        image_.setI32(record, static_cast<int32_t>(source.categories.size()) - source.fixedCategories);
        image_.setI32(record + 8, source.fixedCategories);
        image_.setI32(record + kModularSkinLayer, source.layer);
        const SPlace categories =
            image_.reserve(static_cast<uint32_t>(source.categories.size()) * kCategorySize);
        if (!source.categories.empty()) image_.setReference(record + 4, categories);
        for (size_t c = 0; c < source.categories.size(); ++c) {
            const SModuleCategorySource& category = source.categories[c];
            const SPlace at = categories + static_cast<uint32_t>(c * kCategorySize);
            text(at, category.name);
            text(at + 4, category.defaultModule);
            records(at + 8, category.modules, kModuleSize,
                    [this](SPlace module, const SModuleSource& moduleSource) {
                        SInstanceSource controller;
                        controller.kind = EIK_CONTROLLER;
                        controller.url = moduleSource.reference;
                        controller.materials = moduleSource.materials;
                        writeInstanceEntry(module, controller);
                    });
        }
    }

    SPlace writeLod(const SLodSource& source) {
        using namespace lumora::collada::instrecord;
        const SPlace lod = image_.reserve(kLODRecordSize);
        text(lod + kLODUrl, source.url);
        writeNodeRecord(lod + kLODNode, source.node);
        records(lod + kLODAlternatives, source.alternatives, dbrecord::kNodeSize,
                [this](SPlace record, const SNodeSource& node) { writeNodeRecord(record, node); });
        records(lod + kLODChildren, source.children, kLODChildSize,
                [this](SPlace entry, const SLodSource& child) {
                    image_.setReference(entry + kLODChildRecord, writeLod(child));
                });
        return lod;
    }

    void writeVisualScenes(SPlace root, const std::vector<SVisualSceneSource>& scenes) {
        records(root + dbrecord::kRootVisualScenes, scenes, dbrecord::kVisualSceneSize,
                [this](SPlace record, const SVisualSceneSource& scene) {
                    text(record + dbrecord::kId, scene.id);
                    text(record + dbrecord::kVisualSceneName, scene.name);
                    writeNodes(record + dbrecord::kVisualSceneNodes, scene.nodes);
                });
    }

public:
    const SStreamedRegion& getStreamedRegion() const { return streamed_; }

private:
    CImageWriter& image_;
    SStreamedRegion streamed_;
};

} // namespace

SParameterSource samplerParameter(const std::string& name, uint32_t image, bool cube) {
    SParameterSource parameter;
    parameter.name = name;
    parameter.valueType = cube ? lumora::collada::ECPT_SAMPLERCUBE : lumora::collada::ECPT_SAMPLER2D;
    parameter.words = {image, kKeepSamplerState, kKeepSamplerState, kKeepSamplerState, kKeepSamplerState};
    return parameter;
}

SPlace writeDatabase(CImageWriter& image, const SDatabaseSource& source) {
    return CDatabaseLayout(image).write(source);
}

std::string databaseImage(const SDatabaseSource& source, const std::string& externalFile) {
    CImageWriter image;
    image.setExternalFile(externalFile);
    CDatabaseLayout layout(image);
    layout.write(source);
    const SStreamedRegion& streamed = layout.getStreamedRegion();
    if (streamed.bytes.empty()) return image.finish();
    // The region ends the file: its start is known once the layout is.
    image.setStreamedBytes(streamed.bytes);
    const uint32_t regionStart = static_cast<uint32_t>(image.finish().size() - streamed.bytes.size());
    for (const auto& block : streamed.blocks)
        image.setU32(block.first + lumora::collada::meshrecord::kBlockFileOffset, regionStart + block.second);
    return image.finish();
}

} // namespace bdae
