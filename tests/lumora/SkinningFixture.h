#pragma once

#include "ModelFileFixture.h"
#include "bdae/SkinnedStrip.h"
#include "lumora/collada/SkinnedMesh.h"
#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/MeshBuffer.h"
#include "lumora/video/ScopedBufferMapping.h"

#include <cstring>
#include <string>

namespace lumoratest {

// A bone whose absolute transformation the test sets.
class BoneNode : public lumora::scene::CEmptySceneNode {
public:
    explicit BoneNode(const char* name) : CEmptySceneNode(-1) { setName(name); }
    const lumora::core::matrix4& getAbsoluteTransformation() const override { return absolute; }
    lumora::core::matrix4 absolute;
};

// Rows are the images of x, y and z.
inline lumora::core::matrix4 rowMatrix(const lumora::core::vector3df& x, const lumora::core::vector3df& y,
                                       const lumora::core::vector3df& z, const lumora::core::vector3df& t) {
    lumora::core::matrix4 m;
    const float values[16] = {x.X, x.Y, x.Z, 0, y.X, y.Y, y.Z, 0, z.X, z.Y, z.Z, 0, t.X, t.Y, t.Z, 1};
    for (int i = 0; i < 16; ++i)
        m[i] = values[i];
    return m;
}

// The value of an attribute of vertex v in a buffer's stream.
inline lumora::core::vector3df readVector(const lumora::scene::CMeshBuffer& buffer, uint32_t attribute,
                                          uint32_t v) {
    const lumora::video::SVertexStream* stream = buffer.getVertexStreams()->getStream(attribute);
    lumora::video::CScopedBufferMapping mapping(stream->buffer.get(), 0, lumora::video::EBMA_READ);
    float values[3];
    std::memcpy(values, mapping.data() + stream->offset + size_t(v) * stream->stride, sizeof(values));
    return lumora::core::vector3df(values[0], values[1], values[2]);
}

// The two-bone strip in the sandbox, its skeleton of two bones the test moves.
class SkinnedStripTest : public ::testing::Test {
protected:
    SkinnedStripTest() {
        root_->addChild(bone1_);
        bone1_->addChild(bone2_);
        bone2_->absolute.setTranslation(lumora::core::vector3df(1, 0, 0));
    }

    // A new file each time: the file manager keeps what it loaded by name.
    lumora::collada::CColladaDatabase open(const bdae::SDatabaseSource& source) {
        const std::string name = "strip" + std::to_string(++models_) + ".bdae";
        sandbox_.write("bundle/" + name, bdae::databaseImage(source));
        return lumora::collada::CColladaDatabase(name.c_str());
    }
    lumora::video::IVideoDriver* driver() const { return device_->recording.get(); }
    // Whether some line of the level holds the text.
    bool logged(int level, const std::string& text) const {
        for (const auto& entry : logger_->entries)
            if (entry.level == level && entry.text.find(text) != std::string::npos) return true;
        return false;
    }

    int models_ = 0;
    testsupport::FsSandbox sandbox_;
    boost::intrusive_ptr<testsupport::CapturingLogger> logger_{new testsupport::CapturingLogger()};
    boost::intrusive_ptr<RecordingModelDevice> device_{new RecordingModelDevice(sandbox_.fs())};
    boost::intrusive_ptr<lumora::scene::ISceneNode> root_ = new lumora::scene::CEmptySceneNode(-1);
    boost::intrusive_ptr<BoneNode> bone1_ = new BoneNode("bone1");
    boost::intrusive_ptr<BoneNode> bone2_ = new BoneNode("Bone2"); // found whatever the case
};

} // namespace lumoratest
