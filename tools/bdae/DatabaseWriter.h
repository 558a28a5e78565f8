#pragma once

#include "bdae/AnimationPackageWriter.h"
#include "bdae/EffectSource.h"
#include "bdae/ImageWriter.h"
#include "bdae/MeshWriter.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace bdae {

// What a database image holds, as readable values; lists keep their order in the image.
struct SParameterSource {
    std::string name;
    int32_t valueType = 0; // 12 to 16: a sampler, whose value is an image index (-1 none)
    int32_t value = 0;
    uint32_t semantic = 0;   // 19: a light
    uint32_t dimensions = 1; // 2 or more: multidimensional
    int32_t count = 1;       // the element count; -1 writes none
    // The value data when given (value is then not written): words, some of them references to texts.
    std::vector<uint32_t> words = {};
    std::vector<std::pair<uint32_t, std::string>> texts = {}; // word index, text
};

// The image index of a sampler parameter that names no image.
constexpr uint32_t kNoSamplerImage = 0xFFFFFFFFu;

// A sampler parameter of the image (its index among the database's images), its wrap and filter
// states left as the texture has them; a cube sampler when asked.
SParameterSource samplerParameter(const std::string& name, uint32_t image = kNoSamplerImage,
                                  bool cube = false);

struct SImageSource {
    std::string id;
    std::string file;
};

struct SEffectSource {
    std::string id;
    std::array<std::vector<SParameterSource>, 5> parameters; // 0 fixed function, 1 programmable
    std::array<SProfileSource, EPS_COUNT> profiles = {};
    std::string name = {};
};

struct SMaterialSource {
    std::string id;
    int32_t effect = 0;     // index into the effects, or -1 for an effect of another file
    std::string effectFile; // with -1: the file
    std::string effectUrl;  // with -1: "#" and the effect's id
    std::vector<SParameterSource> parameters;
};

struct SCameraSource {
    std::string id;
    bool orthographic = false;
    float yFovOrMagy = 0.8f;
    float aspect = 1.0f;
    float zNear = 1.0f;
    float zFar = 1000.0f;
    std::array<float, 3> up = {0.0f, 1.0f, 0.0f};
    std::array<float, 3> direction = {0.0f, 0.0f, -1.0f};
    std::string target;
};

struct SLightSource {
    std::string id;
    std::array<uint8_t, 4> color = {255, 255, 255, 255};
    float intensity = 1.0f;
    uint32_t kind = 2; // 0 ambient, 1 directional, 2 point, 3 spot
    bool shadows = false;
    float firstExtra = 0.0f;
    std::array<float, 3> attenuation = {1.0f, 0.0f, 0.0f};
    float innerCone = 0.0f;
    float outerCone = 45.0f;
    float falloff = 2.0f;
};

struct SLodSource;

// A module of a modular skin: the reference of the skin controller it instantiates ("#" and its id)
// and the material indices of its bindings.
struct SModuleSource {
    std::string reference;
    std::vector<int32_t> materials = {};
};

struct SModuleCategorySource {
    std::string name;
    std::string defaultModule; // a module reference
    std::vector<SModuleSource> modules;
};

// An instance entry of a node; which fields are written depends on the kind.
struct SInstanceSource {
    int32_t kind = 0;
    std::string url;
    std::string file = {};               // geometry and node instances: the file holding the object
    std::vector<int32_t> materials = {}; // material bindings: indices into this file's materials
    std::string materialFile = {};       // when set, every binding names this file and materialUrl
    std::string materialUrl = {};
    int32_t layer = 0;                        // the rendering layer
    std::vector<SInstanceSource> levels = {}; // level-of-detail mesh: kind 2 or 3 instances per level
    std::vector<SLodSource> lodGroup = {};    // level-of-detail group: its one record (url from it)
    std::vector<SModuleCategorySource> categories = {}; // modular skin: switchable, then fixed ones
    int32_t fixedCategories = 0;
    std::vector<std::string> forces = {}; // emitter instances: the ids of the force nodes acting on them
    uint32_t bufferWord = 0;              // emitter instances: the word the particle buffer hooks read
};

struct SNodeSource {
    std::string id;
    std::string name;
    std::string sid;
    std::array<float, 3> position = {0.0f, 0.0f, 0.0f};
    std::array<float, 4> rotation = {0.0f, 0.0f, 0.0f, 1.0f};
    std::array<float, 3> scale = {1.0f, 1.0f, 1.0f};
    bool visible = true;
    std::vector<SNodeSource> children;
    std::vector<SInstanceSource> instances;
    bool hasExtra = false;
    uint32_t extra = 0; // the first word of the extra data
    bool billboard = false;
    // With billboard: the billboard record (axis mode, facing mode, front axis, up axis).
    uint32_t billboardAxisMode = 0;
    uint32_t billboardFacingMode = 0;
    std::array<float, 3> billboardFront = {0.0f, 0.0f, 1.0f};
    std::array<float, 3> billboardUp = {0.0f, 1.0f, 0.0f};
};

// A level-of-detail record: the selector's url, the level's node, the nodes of finer levels and the
// child records.
struct SLodSource {
    std::string url;
    SNodeSource node;
    std::vector<SNodeSource> alternatives;
    std::vector<SLodSource> children;
};

struct SVisualSceneSource {
    std::string id;
    std::string name;
    std::vector<SNodeSource> nodes;
};

// A sampler after the first of an animation, with its channel.
struct SSamplerSource {
    int32_t interpolation = 1;
    int32_t valueType = 1;
    int32_t valueClass = 6;
    uint32_t inputBuffer = 0;
    uint32_t outputBuffer = 1;
    uint16_t valueOffset = 0;
    uint16_t keyStride = 0;
    std::string target;
    int32_t kind = 1;
    uint8_t subTarget = 0;
};

struct SAnimationSource {
    std::string id;
    std::string target;
    int32_t kind = 1;
    uint8_t subTarget = 0; // a component or weight index
    std::string parameter; // kind 97: the material parameter's name
    int32_t encoding = -1; // key encoding: 0 8-bit, 1 16-bit, 2 float; -1 no record (float)
    int32_t valueType = 1;
    int32_t valueClass = 6;
    bool hasSelection = false; // a component selection of mask and count
    int32_t selectionMask = 15;
    int32_t selectionCount = 4;
    // Sampler 0 (the value description): valueType is also its key-time encoding (1 8-bit frames, 3
    // 16-bit frames, 4 milliseconds).
    int32_t samplerCount = 1;
    int32_t interpolation = 1;
    uint32_t inputBuffer = 0;
    uint32_t outputBuffer = 1;
    uint16_t valueOffset = 0;
    uint16_t keyStride = 0;
    std::vector<float> staticValue; // the rest value or axis, in the selection record
    std::vector<float> scale;       // quantised keys: per component, in the encoding record
    std::vector<float> bias;
    // Written after sampler 0 and its channel, whatever the sampler count says.
    std::vector<SSamplerSource> moreSamplers;
};

struct SClipSource {
    std::string id;
    int32_t start = 0;
    int32_t end = 0;
};

// Keys in increasing time: 8-bit frames (type 1), 16-bit frames (3) or milliseconds (4).
struct SEventTableSource {
    int32_t keyType = 4;
    std::vector<int32_t> keys;
    int32_t keyCount = -1;                       // the count written; -1: the number of keys
    std::vector<std::vector<std::string>> names; // per key
};

struct SGeometrySource {
    std::string id;
    uint32_t external = 0;  // non-zero: built from another file
    uint32_t partCount = 0; // primitive records of the mesh record, at least the mesh's own
    SMeshSource mesh = {};
};

// One bone's influence on a vertex of a skinned buffer (the vertex counted from the buffer's first).
struct SSkinInfluenceSource {
    float weight = 0.0f;
    uint16_t vertex = 0;
};

// The per-vertex form of the influences: up to four bone indices and their weights.
struct SSkinVertexSource {
    std::array<uint8_t, 4> bones = {0, 0, 0, 0};
    std::vector<float> weights; // maxInfluences of them, 0 after the last used
};

struct SSkinBufferSource {
    uint32_t firstVertex = 0;
    std::vector<std::vector<SSkinInfluenceSource>> bones; // per bone, the vertices it moves
};

// A skin controller: the geometry it deforms ("#" and the id), its bones and their influences.
struct SSkinSource {
    std::string source;
    std::array<float, 16> bindShape = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::vector<std::string> boneNames;
    std::vector<std::array<float, 16>> inverseBindMatrices;
    std::vector<std::array<float, 6>> boneBoxes = {}; // none, or one per bone
    std::vector<SSkinBufferSource> buffers;
    uint8_t maxInfluences = 2;
    std::vector<SSkinVertexSource> vertices;
    int32_t boneCount = -1; // written bone count; -1: the names'
};

struct SControllerSource {
    int32_t kind = 1;
    std::string id;
    std::vector<int32_t> geometries;    // morph: geometry indices
    std::vector<float> weights;         // morph: target weights
    std::string base = {};              // morph: "#" and the base geometry's id
    int32_t method = 0;                 // morph: 0 normalized, else relative
    uint32_t selector = 0;              // LOD selector: 0 distance, 1 projected area
    std::vector<float> thresholds = {}; // LOD selector: one per level boundary
    std::vector<float> hysteresis = {};
    int32_t levelCount = -1; // LOD selector: written level count; -1: thresholds + 1
    SSkinSource skin = {};   // skin controller
};

struct SEmitterSource {
    std::string id;
    uint8_t kind = 0;    // 1: bound to a node
    std::string nodeUrl; // "#" and the node's id
    // Particle settings: the name, raw 32-bit words and bytes at their record offsets, the shape sizes
    // (none: no reference), and the render description of billboards (alignment kind, axes in node
    // space, two has-axis bytes, then the axes), written in place of the node binding when given.
    std::string name = {};
    std::vector<std::pair<uint32_t, uint32_t>> words = {};
    std::vector<std::pair<uint32_t, uint8_t>> bytes = {};
    std::vector<float> shapeSizes = {};
    std::vector<uint8_t> render = {};
};

struct SForceSource {
    std::string id;
    uint8_t kind = 0;
    // The force's name, isAbsolute byte and data block (raw 32-bit words; none: no block).
    std::string name = {};
    uint8_t isAbsolute = 0;
    std::vector<uint32_t> data = {};
};

struct SSegmentSource {
    int32_t start = 0;
    int32_t end = 0;
    // The segment's key data in the streamed region: relocation entries, then the data (none: no data).
    std::string block;
    uint32_t relocationCount = 0;
    // The data (without its relocation entries) in the image itself, read where it lies.
    bool embedded = false;
};

struct SIKSource {
    std::vector<int32_t> chains; // joint count of each chain
    // Entries filled in (the others stay zero): chain and joint index, kind, axis.
    struct SJointAxis {
        int32_t chain = 0;
        int32_t joint = 0;
        uint32_t kind = 1;
        std::array<float, 3> axis = {0.0f, 0.0f, 0.0f};
    };
    std::vector<SJointAxis> axes = {};
};

struct SDatabaseSource {
    std::string version = lumora::collada::resimage::kExpectedVersion;
    int32_t upAxis = 1;
    int32_t bound = 0;
    int32_t streamedAnimations = 0;
    uint32_t animationFlags = 0; // bit 0: animations stored relative
    int32_t animationStart = 0;
    int32_t animationEnd = 0;
    bool sharedKeyTimes = false;
    std::vector<SAnimationSource> animations;
    std::vector<SEventTableSource> events; // none or one table
    std::vector<SSegmentSource> segments;
    std::vector<std::string> clips;
    std::vector<SClipSource> timedClips; // written after clips, with their times
    std::vector<std::string> animationSets;
    std::vector<std::vector<std::string>> animationSetLibraries; // per set: its library files
    std::vector<SCameraSource> cameras;
    std::vector<SIKSource> ikRecords;
    std::vector<SLightSource> lights;
    std::vector<SImageSource> images;
    std::vector<SEffectSource> effects;
    std::vector<SMaterialSource> materials;
    std::vector<SGeometrySource> geometries;
    // Each geometry's mesh record goes into its own block of the streamed region (databaseImage only).
    bool streamGeometry = false;
    std::vector<SControllerSource> controllers;
    // Each skin controller's data record goes into its own block of the streamed region (databaseImage
    // only).
    bool streamSkins = false;
    std::vector<SEmitterSource> emitters;
    std::vector<SForceSource> forces;
    std::vector<std::string> quads;
    std::vector<SVisualSceneSource> visualScenes;
    std::vector<SInstanceSource> sceneInstances = {}; // kind 6 and "#" with the scene's id
    std::vector<SAnimationPackageSource> animationPackages = {};
    std::vector<SIKDescriptionSource> ikDescriptions = {};
};

// Appends the records of a database to an image and makes its root the image's root; answers the
// root record's place. The image is finished by the caller, who may add more before.
SPlace writeDatabase(CImageWriter& image, const SDatabaseSource& source);

// A whole image of the database (base 0), with the external file named when one is given.
std::string databaseImage(const SDatabaseSource& source, const std::string& externalFile = "");

} // namespace bdae
