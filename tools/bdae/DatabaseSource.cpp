#include "bdae/DatabaseSource.h"

#include <locale>
#include <sstream>

namespace bdae {
namespace {

template <class T> bool readAll(std::istringstream& fields, T& value) {
    return static_cast<bool>(fields >> value);
}

template <class T, class... Rest> bool readAll(std::istringstream& fields, T& value, Rest&... rest) {
    return static_cast<bool>(fields >> value) && readAll(fields, rest...);
}

bool readFloats(std::istringstream& fields, float* values, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (!(fields >> values[i])) return false;
    return true;
}

class CSourceReader {
public:
    explicit CSourceReader(SDatabaseSource& source) : source_(source) {}

    bool readLine(const std::string& keyword, std::istringstream& fields) {
        if (keyword == "version") return readAll(fields, source_.version);
        if (keyword == "upaxis") return readAll(fields, source_.upAxis);
        if (keyword == "image") return readImage(fields);
        if (keyword == "effect") return readEffect(fields);
        if (keyword == "material") return readMaterial(fields);
        if (keyword == "camera") return readCamera(fields);
        if (keyword == "light") return readLight(fields);
        if (keyword == "scene") return readScene(fields);
        if (keyword == "node") return readNode(fields);
        if (keyword == "animation") return readAnimation(fields);
        return false;
    }

private:
    bool readImage(std::istringstream& fields) {
        SImageSource image;
        if (!readAll(fields, image.id, image.file)) return false;
        source_.images.push_back(image);
        return true;
    }

    bool readEffect(std::istringstream& fields) {
        SEffectSource effect;
        if (!readAll(fields, effect.id)) return false;
        source_.effects.push_back(effect);
        return true;
    }

    bool readMaterial(std::istringstream& fields) {
        SMaterialSource material;
        if (!readAll(fields, material.id, material.effect)) return false;
        if (material.effect < 0 && !readAll(fields, material.effectFile, material.effectUrl)) return false;
        source_.materials.push_back(material);
        return true;
    }

    bool readCamera(std::istringstream& fields) {
        SCameraSource camera;
        std::string projection;
        if (!readAll(fields, camera.id, projection, camera.yFovOrMagy, camera.aspect, camera.zNear,
                     camera.zFar) ||
            !readFloats(fields, camera.up.data(), camera.up.size()) ||
            !readFloats(fields, camera.direction.data(), camera.direction.size()))
            return false;
        if (projection != "perspective" && projection != "orthographic") return false;
        camera.orthographic = projection == "orthographic";
        fields >> camera.target;
        source_.cameras.push_back(camera);
        return true;
    }

    bool readLight(std::istringstream& fields) {
        SLightSource light;
        unsigned color[4];
        if (!readAll(fields, light.id, color[0], color[1], color[2], color[3], light.intensity)) return false;
        for (size_t c = 0; c < 4; ++c) {
            if (color[c] > 255) return false;
            light.color[c] = static_cast<uint8_t>(color[c]);
        }
        source_.lights.push_back(light);
        return true;
    }

    bool readScene(std::istringstream& fields) {
        SVisualSceneSource scene;
        if (!readAll(fields, scene.id, scene.name)) return false;
        source_.visualScenes.push_back(scene);
        lastAtDepth_.clear();
        return true;
    }

    bool readNode(std::istringstream& fields) {
        size_t depth = 0;
        SNodeSource node;
        if (source_.visualScenes.empty() || !readAll(fields, depth, node.id, node.name) ||
            !readFloats(fields, node.position.data(), node.position.size()) || depth > lastAtDepth_.size())
            return false;
        // Paths of indices rather than pointers: appending may move the nodes.
        std::vector<SNodeSource>* siblings = &source_.visualScenes.back().nodes;
        for (size_t level = 0; level < depth; ++level)
            siblings = &(*siblings)[lastAtDepth_[level]].children;
        siblings->push_back(node);
        lastAtDepth_.resize(depth);
        lastAtDepth_.push_back(siblings->size() - 1);
        return true;
    }

    bool readAnimation(std::istringstream& fields) {
        SAnimationSource animation;
        if (!readAll(fields, animation.id, animation.target, animation.kind)) return false;
        fields >> animation.encoding;
        source_.animations.push_back(animation);
        return true;
    }

    SDatabaseSource& source_;
    std::vector<size_t> lastAtDepth_;
};

} // namespace

bool readDatabaseSource(std::istream& in, SDatabaseSource& source, std::string& error) {
    CSourceReader reader(source);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream fields(line);
        fields.imbue(std::locale::classic());
        std::string keyword;
        if (!(fields >> keyword) || keyword[0] == '#') continue;
        if (!reader.readLine(keyword, fields)) {
            error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
    }
    return true;
}

} // namespace bdae
