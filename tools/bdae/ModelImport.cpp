/*
 * Reads a model with Assimp and converts it into a database source: cameras, geometries, skins,
 * materials with their images and effects, the node tree and the animations. Order matters:
 * cameras and meshes are converted first and leave tables keyed by node name and mesh number, and
 * the walk over the nodes then turns these into instances that refer to objects by "#" and id. An
 * error stops the import with a message, and the caller's database is replaced only after
 * everything has succeeded.
 */
#include "bdae/ModelImport.h"

#include "bdae/ImportedAnimation.h"
#include "bdae/ImportedSkin.h"
#include "bdae/RenderStateWords.h"
#include "lumora/collada/DatabaseRecords.h"
#include "lumora/collada/InstanceRecords.h"
#include "lumora/collada/MaterialValues.h"
#include "lumora/video/ShaderParameters.h"
#include "lumora/video/material/FixedGLShaderStates.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <set>

namespace bdae {
namespace {

constexpr uint16_t kFloatType = 6;
constexpr uint16_t kImportVectorComponents = 3;
constexpr uint16_t kTexCoordComponents = 2;
constexpr uint16_t kColourComponents = 4;
constexpr size_t kNormalSlot = 1;
constexpr size_t kColourSlot = 2;
constexpr size_t kTexCoordSlot = 4;
constexpr int32_t kTriangles = 0;
// Sorting by primitive type splits mixed meshes, so importMesh can take or leave a mesh as a
// whole; triangulation yields the three-index faces that meshOf collects.
constexpr unsigned kImportSteps =
    aiProcess_Triangulate | aiProcess_JoinIdenticalVertices | aiProcess_GenNormals | aiProcess_SortByPType;

// Both kinds of separator count, whatever system the path was written on: "..\tex\wall.png" gives
// "wall.png".
std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Cuts at the first dot, not the last: "hero.v2.dae" gives "hero". A name without a dot stays
// whole.
std::string stem(const std::string& path) {
    const std::string name = baseName(path);
    return name.substr(0, name.find('.'));
}

void appendFloats(std::string& bytes, std::initializer_list<float> values) {
    for (float value : values) {
        char raw[sizeof(float)];
        std::memcpy(raw, &value, sizeof(raw));
        bytes.append(raw, sizeof(raw));
    }
}

SParameterSource colourParameter(const char* name, const aiColor4D& colour) {
    SParameterSource parameter;
    parameter.name = name;
    parameter.valueType = static_cast<int32_t>(lumora::collada::ECPT_FLOAT4);
    parameter.words = {floatWord(colour.r), floatWord(colour.g), floatWord(colour.b), floatWord(colour.a)};
    return parameter;
}

// The fixed-function pass of an imported effect (OpenGL ES 1.1, and the null driver's): smooth and
// unlit, the parameter as the diffuse colour or as the texture of the one unit, modulated.
SPassSource fixedPassOf(const SPassSource& programmable, bool textured) {
    namespace video = lumora::video;
    video::SFixedGLShaderVertexState vertex;
    vertex.setSmoothShading(true);
    video::SFixedGLShaderFragmentState fragment;
    if (textured) {
        fragment.setActiveUnitCount(1);
        fragment.Units[0].updateUsage();
    }
    SPassSource fixed;
    fixed.vertexState = vertex.Word;
    // The fragment state is stored byte for byte, so the stages must have its exact size before
    // the copy.
    fixed.textureStages.resize(sizeof(fragment));
    std::memcpy(fixed.textureStages.data(), &fragment, sizeof(fragment));
    fixed.renderStates = programmable.renderStates;
    SBindingSource binding;
    binding.type = textured ? video::ESPT_TEXTURE : video::ESPT_DIFFUSE_COLOR;
    fixed.bindings = {binding};
    return fixed;
}

// An effect of one technique per profile whose pass binds its one parameter: the programmable pass
// under the parameter's name, the fixed-function pass by the parameter's kind.
SEffectSource litEffect(const char* id, const char* vertex, const char* fragment, SParameterSource parameter,
                        bool textured) {
    SEffectSource effect;
    effect.id = id;
    effect.name = id;
    SPassSource pass;
    pass.vertexProgram = vertex;
    pass.fragmentProgram = fragment;
    pass.renderStates = renderStateWords({}); // depth tested and written, not blended
    SBindingSource binding;
    binding.symbol = parameter.name;
    pass.bindings = {binding};
    effect.profiles[EPS_FIXED].techniques = {{"Default", {fixedPassOf(pass, textured)}}};
    effect.profiles[EPS_PROGRAMMABLE].techniques = {{"Default", {pass}}};
    // The fixed profile gets a copy and the programmable one the original, so the move has to come
    // last; binding.symbol took its copy of the name earlier.
    effect.parameters[EPS_FIXED] = {parameter};
    effect.parameters[EPS_PROGRAMMABLE] = {std::move(parameter)};
    return effect;
}

// A node of this prefix is a category of a modular skin.
constexpr char kModuleCategoryPrefix[] = "TW_MSkin_";

// Holds the state of one import: run() fills the lookup tables from cameras and meshes, then
// importNode walks the tree with them. It keeps references to the path, the texture folder and the
// output, so all three must outlive it.
class CModelImporter {
public:
    CModelImporter(const std::string& path, const std::string& textureFolder, SDatabaseSource& out)
        : path_(path), textureFolder_(textureFolder), out_(out) {}

    bool run(const aiScene& scene, std::string& error) {
        scene_ = &scene;
        // Cameras go before the nodes, because importNode finds them by name in cameraOfNode_.
        for (unsigned c = 0; c < scene.mNumCameras; ++c)
            importCamera(*scene.mCameras[c]);
        // A file of nodes alone comes with a mesh the reader drew of its skeleton, which is left out.
        const unsigned meshes = (scene.mFlags & AI_SCENE_FLAGS_INCOMPLETE) ? 0 : scene.mNumMeshes;
        // When `meshes` is 0 the tables stay empty, and importNode's bounds check drops the mesh
        // numbers the nodes still carry.
        for (unsigned m = 0; m < meshes; ++m)
            if (!importMesh(*scene.mMeshes[m], error)) return false;
        SVisualSceneSource visual;
        visual.id = stem(path_) + "-scene";
        visual.name = stem(path_);
        const aiNode& root = *scene.mRootNode;
        // The scene's own node only matters when it carries a transform (a changed up axis).
        if (root.mTransformation.IsIdentity() && root.mNumMeshes == 0) {
            for (unsigned c = 0; c < root.mNumChildren; ++c)
                visual.nodes.push_back(importNode(*root.mChildren[c]));
        } else {
            visual.nodes.push_back(importNode(root));
        }
        out_.visualScenes = {visual};
        out_.sceneInstances = {{lumora::collada::instrecord::kVisualSceneInstance, "#" + visual.id}};
        importAnimations(scene, out_);
        return true;
    }

private:
    // Adds exactly one entry to each of the three mesh tables whenever it succeeds, -1 where there
    // is nothing, so that the scene's mesh number indexes them all. A failure leaves the tables
    // without the entry, but run() stops there.
    bool importMesh(const aiMesh& mesh, std::string& error) {
        if (!(mesh.mPrimitiveTypes & aiPrimitiveType_TRIANGLE) || mesh.mNumVertices == 0) {
            geometryOfMesh_.push_back(-1);
            materialOfMesh_.push_back(-1);
            skinOfMesh_.push_back(-1);
            return true; // points and lines draw nothing here
        }
        const int32_t material = materialIndex(mesh.mMaterialIndex, error);
        if (material < 0) return false;
        const std::string name = std::string(mesh.mName.C_Str()).empty() ? "mesh" : mesh.mName.C_Str();
        SGeometrySource geometry;
        geometry.id = uniqueId(name, "-mesh");
        geometry.mesh = meshOf(mesh);
        int32_t skin = -1;
        if (mesh.HasBones()) {
            SControllerSource controller;
            controller.kind = lumora::collada::dbrecord::ECK_SKIN;
            controller.id = uniqueId(name, "-skin");
            if (!importSkin(mesh, geometry.id, controller.skin, error)) {
                error = path_ + ": " + error;
                return false;
            }
            skin = static_cast<int32_t>(out_.controllers.size());
            out_.controllers.push_back(std::move(controller));
        }
        geometryOfMesh_.push_back(static_cast<int32_t>(out_.geometries.size()));
        materialOfMesh_.push_back(material);
        skinOfMesh_.push_back(skin);
        out_.geometries.push_back(std::move(geometry));
        return true;
    }

    // A camera is filed under its node's name, the node that places and turns it.
    void importCamera(const aiCamera& camera) {
        SCameraSource out;
        out.id = uniqueId(camera.mName.C_Str(), "-camera");
        // An aspect that is not positive is replaced by 1, which keeps the divisions below valid.
        const float aspect = camera.mAspect > 0.0f ? camera.mAspect : 1.0f;
        out.aspect = aspect;
        // Both branches turn a horizontal measure into a vertical one. An orthographic width of 8
        // at an aspect of 2 gives 4; a perspective angle of 90 degrees at the same aspect gives 2
        // * atan(1 / 2), about 53 degrees.
        if (camera.mOrthographicWidth > 0.0f) {
            out.orthographic = true;
            out.yFovOrMagy = camera.mOrthographicWidth / aspect;
        } else {
            // The reader gives the whole horizontal angle; the engine wants the vertical one.
            out.yFovOrMagy = 2.0f * std::atan(std::tan(camera.mHorizontalFOV * 0.5f) / aspect);
        }
        out.zNear = camera.mClipPlaneNear;
        out.zFar = camera.mClipPlaneFar;
        out.up = {camera.mUp.x, camera.mUp.y, camera.mUp.z};
        out.direction = {camera.mLookAt.x, camera.mLookAt.y, camera.mLookAt.z};
        // emplace keeps an existing entry, so of two cameras with one name the nodes get the
        // first.
        cameraOfNode_.emplace(camera.mName.C_Str(), "#" + out.id);
        out_.cameras.push_back(std::move(out));
    }

    // Builds one interleaved stream. The addSource calls fix each attribute's offset, and the
    // vertex loop must append its floats in that same order: position, normal, texture
    // coordinates, colour. With all four, the offsets are 0, 12, 24 and 32 and the stride is 48.
    SMeshSource meshOf(const aiMesh& mesh) const {
        SMeshSource out;
        out.vertexCount = mesh.mNumVertices;
        SPrimitiveSource triangles;
        triangles.type = kTriangles;
        uint32_t offset = 0;
        const auto addSource = [&](size_t slot, uint16_t components) {
            // The slot takes the index of the source about to be added, so this has to come before
            // the push_back.
            triangles.slots[slot] = static_cast<int8_t>(out.sources.size());
            out.sources.push_back({0, offset, kFloatType, components});
            offset += components * sizeof(float);
        };
        addSource(0, kImportVectorComponents);
        const bool normals = mesh.HasNormals();
        const bool texCoords = mesh.HasTextureCoords(0);
        const bool colours = mesh.HasVertexColors(0);
        if (normals) addSource(kNormalSlot, kImportVectorComponents);
        if (texCoords) addSource(kTexCoordSlot, kTexCoordComponents);
        if (colours) addSource(kColourSlot, kColourComponents);
        out.strides = {offset};
        // Starting from the opposite extremes lets the first vertex set both corners; importMesh
        // passes on no mesh without vertices.
        aiVector3D low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
        for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
            const aiVector3D& p = mesh.mVertices[v];
            low = aiVector3D(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
            high = aiVector3D(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
            appendFloats(out.vertexData, {p.x, p.y, p.z});
            if (normals)
                appendFloats(out.vertexData, {mesh.mNormals[v].x, mesh.mNormals[v].y, mesh.mNormals[v].z});
            if (texCoords)
                appendFloats(out.vertexData, {mesh.mTextureCoords[0][v].x, mesh.mTextureCoords[0][v].y});
            if (colours) {
                const aiColor4D& c = mesh.mColors[0][v];
                appendFloats(out.vertexData, {c.r, c.g, c.b, c.a});
            }
        }
        for (unsigned f = 0; f < mesh.mNumFaces; ++f)
            if (mesh.mFaces[f].mNumIndices == 3)
                triangles.indices.insert(triangles.indices.end(), mesh.mFaces[f].mIndices,
                                         mesh.mFaces[f].mIndices + 3);
        triangles.lowest = 0;
        // There is at least one vertex here, so this cannot wrap. The range spans the whole vertex
        // list, not just the indices in use, and decides the index width when the mesh is written.
        triangles.highest = mesh.mNumVertices - 1;
        out.primitives = {triangles};
        out.box = {low.x, low.y, low.z, high.x, high.y, high.z};
        return out;
    }

    // The database material of a model material, mapped on first use; -1 with a message when its
    // texture is missing.
    int32_t materialIndex(unsigned index, std::string& error) {
        // Several meshes may share a material; later ones get the database index found the first
        // time.
        const auto known = materials_.find(index);
        if (known != materials_.end()) return known->second;
        const aiMaterial& material = *scene_->mMaterials[index];
        SMaterialSource out;
        out.id = uniqueId(std::string(material.GetName().C_Str()).empty() ? "material"
                                                                          : material.GetName().C_Str(),
                          "-material");
        aiString texture;
        if (material.GetTexture(aiTextureType_DIFFUSE, 0, &texture) == AI_SUCCESS) {
            // Folders in the model's own path are dropped: the file is looked for directly in
            // textureFolder_, and if it cannot be opened there the whole import fails.
            const std::string file = baseName(texture.C_Str());
            if (!std::ifstream(textureFolder_ + "/" + file)) {
                error = path_ + ": texture \"" + file + "\" of material \"" + material.GetName().C_Str() +
                        "\" not found in " + textureFolder_;
                return -1;
            }
            const auto image = static_cast<uint32_t>(imageIndex(file));
            out.effect = effectIndex(kTexturedEffectId);
            out.parameters = {samplerParameter(kTextureParameter, image)};
        } else {
            // White remains when the material has no diffuse colour.
            aiColor4D colour(1.0f, 1.0f, 1.0f, 1.0f);
            material.Get(AI_MATKEY_COLOR_DIFFUSE, colour);
            out.effect = effectIndex(kColouredEffectId);
            out.parameters = {colourParameter(kColourParameter, colour)};
        }
        const auto at = static_cast<int32_t>(out_.materials.size());
        out_.materials.push_back(std::move(out));
        materials_[index] = at;
        return at;
    }

    // Materials that use the same file share one image, matched by file name; "wall.png" gets the
    // id "wall-image" when that is free.
    int32_t imageIndex(const std::string& file) {
        for (size_t i = 0; i < out_.images.size(); ++i)
            if (out_.images[i].file == file) return static_cast<int32_t>(i);
        out_.images.push_back({uniqueId(stem(file), "-image"), file});
        return static_cast<int32_t>(out_.images.size() - 1);
    }

    // Makes each effect once, when a material first needs it, and finds it by id afterwards. Any
    // id other than kTexturedEffectId builds the coloured one. The parameter value given here
    // belongs to the effect; materialIndex sets the material's own.
    int32_t effectIndex(const char* id) {
        for (size_t i = 0; i < out_.effects.size(); ++i)
            if (out_.effects[i].id == id) return static_cast<int32_t>(i);
        if (std::strcmp(id, kTexturedEffectId) == 0)
            out_.effects.push_back(litEffect(id, kTexturedVertexProgram, kTexturedFragmentProgram,
                                             samplerParameter(kTextureParameter), true));
        else
            out_.effects.push_back(litEffect(id, kColouredVertexProgram, kColouredFragmentProgram,
                                             colourParameter(kColourParameter, aiColor4D(1, 1, 1, 1)),
                                             false));
        return static_cast<int32_t>(out_.effects.size() - 1);
    }

    // Converts a node and, by recursion, what lies under it. The id is claimed before the children
    // are visited, so when a parent and its child are both named "arm", the parent keeps the name
    // and the child becomes "arm-2".
    SNodeSource importNode(const aiNode& node) {
        SNodeSource out;
        const std::string name = node.mName.C_Str();
        // A free name is used unchanged and an empty one becomes "node", numbered if need be,
        // while out.name keeps the original.
        out.id = taken_.count(name) || name.empty() ? uniqueId(name.empty() ? "node" : name, "") : name;
        taken_.insert(out.id);
        out.name = name;
        aiVector3D scale, position;
        aiQuaternion rotation;
        node.mTransformation.Decompose(scale, rotation, position);
        out.position = {position.x, position.y, position.z};
        out.rotation = {rotation.x, rotation.y, rotation.z, rotation.w};
        out.scale = {scale.x, scale.y, scale.z};
        for (unsigned m = 0; m < node.mNumMeshes; ++m) {
            const unsigned mesh = node.mMeshes[m];
            // Covers both meshes that were never converted (the tables are empty) and those
            // without triangles (-1).
            if (mesh >= geometryOfMesh_.size() || geometryOfMesh_[mesh] < 0) continue;
            SInstanceSource instance;
            const int32_t skin = skinOfMesh_[mesh];
            // A skinned mesh is instanced through its controller, which in turn names the geometry
            // as its source.
            instance.kind = skin < 0 ? lumora::collada::instrecord::EIK_GEOMETRY
                                     : lumora::collada::instrecord::EIK_CONTROLLER;
            instance.url = "#" + (skin < 0 ? out_.geometries[size_t(geometryOfMesh_[mesh])].id
                                           : out_.controllers[size_t(skin)].id);
            instance.materials = {materialOfMesh_[mesh]};
            out.instances.push_back(std::move(instance));
        }
        if (const auto camera = cameraOfNode_.find(name); camera != cameraOfNode_.end())
            out.instances.push_back({lumora::collada::instrecord::EIK_CAMERA, camera->second});
        SInstanceSource modular;
        modular.kind = lumora::collada::instrecord::EIK_MODULAR_SKIN;
        for (unsigned c = 0; c < node.mNumChildren; ++c) {
            const aiNode& child = *node.mChildren[c];
            // Category nodes go into the modular skin instead of the child list, so they do not
            // become nodes of the scene. All categories of one parent share a single instance.
            if (std::strncmp(child.mName.C_Str(), kModuleCategoryPrefix,
                             std::strlen(kModuleCategoryPrefix)) == 0)
                modular.categories.push_back(importCategory(child));
            else
                out.children.push_back(importNode(child));
        }
        if (!modular.categories.empty()) out.instances.push_back(std::move(modular));
        return out;
    }

    // A skin category: each child node is one of its modules, its skin controller taking the child's
    // name, which is how the game switches it; the first module is the default.
    SModuleCategorySource importCategory(const aiNode& node) {
        SModuleCategorySource category;
        category.name = node.mName.C_Str();
        for (unsigned c = 0; c < node.mNumChildren; ++c) {
            const aiNode& module = *node.mChildren[c];
            for (unsigned m = 0; m < module.mNumMeshes; ++m) {
                const unsigned mesh = module.mMeshes[m];
                // A module needs a skin, so meshes without one are passed over; a child with no
                // skinned mesh adds nothing to the category.
                if (mesh >= skinOfMesh_.size() || skinOfMesh_[mesh] < 0) continue;
                std::string& id = out_.controllers[size_t(skinOfMesh_[mesh])].id;
                // The old id is given up before the new one is sought. For a module "boots", the
                // controller "boots-skin" is renamed "boots"; a second skinned mesh under the same
                // node becomes "boots-2" and a module of its own.
                taken_.erase(id);
                id = uniqueId(module.mName.C_Str(), "");
                category.modules.push_back({"#" + id, {materialOfMesh_[mesh]}});
            }
        }
        if (!category.modules.empty()) category.defaultModule = category.modules.front().reference;
        return category;
    }

    // The name with the suffix, numbered when an object of the file already has it.
    std::string uniqueId(const std::string& name, const char* suffix) {
        // The number goes before the suffix: "arm-mesh", then "arm-2-mesh", then "arm-3-mesh". The
        // id is marked as taken before it is returned, so callers need not do so.
        std::string id = name + suffix;
        for (int n = 2; taken_.count(id); ++n)
            id = name + "-" + std::to_string(n) + suffix;
        taken_.insert(id);
        return id;
    }

    const std::string& path_;
    const std::string& textureFolder_;
    SDatabaseSource& out_;
    const aiScene* scene_ = nullptr;
    // Indexed by the scene's mesh number, like the two tables after it: the place in
    // out_.geometries, or -1 for a mesh that was left out.
    std::vector<int32_t> geometryOfMesh_;
    std::vector<int32_t> materialOfMesh_;
    std::vector<int32_t> skinOfMesh_; // the skin controller of a skinned mesh, or -1
    std::map<unsigned, int32_t> materials_;
    std::map<std::string, std::string> cameraOfNode_; // node name -> "#" and the camera's id
    std::set<std::string> taken_;
};

} // namespace

bool importModel(const std::string& path, const std::string& textureFolder, SDatabaseSource& out,
                 std::string& error) {
    // The importer owns the scene and frees it on leaving this function, so the database must hold
    // copies and no pointers into the scene.
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(path, kImportSteps);
    // A scene of nodes alone counts as incomplete, and is imported as it is.
    if (!scene || !scene->mRootNode) {
        error = path + ": " + (importer.GetErrorString()[0] ? importer.GetErrorString() : "holds no scene");
        return false;
    }
    // Partial results go into a local database; after a failure it is dropped and `out` is
    // unchanged.
    SDatabaseSource database;
    if (!CModelImporter(path, textureFolder, database).run(*scene, error)) return false;
    out = std::move(database);
    return true;
}

} // namespace bdae
