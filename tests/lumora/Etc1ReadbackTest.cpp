// The ETC1 decoder against the GL implementation's own decoding: the blocks are uploaded as an
// ETC1 texture, drawn texel for pixel into an offscreen framebuffer and read back.
#include "lumora/video/PixelConversion.h"

#include "platform/display/Display.h"
#include "support/CompressedBlockWriter.h"
#include "support/GLTestProgram.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace lumora::video;
using Bytes = std::vector<uint8_t>;

constexpr GLenum kRgba8 = 0x8058;

// Maps the corner positions -1 and 1 to the texture coordinates 0 and 1 without a flip, so the
// first stored row of the texture lands in the bottom row of the framebuffer.
const char* const kVertexShader = "attribute vec2 position;\n"
                                  "varying vec2 texel;\n"
                                  "void main() {\n"
                                  "    texel = position * 0.5 + 0.5;\n"
                                  "    gl_Position = vec4(position, 0.0, 1.0);\n"
                                  "}\n";
const char* const kFragmentShader = "precision mediump float;\n"
                                    "uniform sampler2D image;\n"
                                    "varying vec2 texel;\n"
                                    "void main() { gl_FragColor = texture2D(image, texel); }\n";

// Owns a headless display with a GL ES 2 context and draws ETC1 blocks through it. The constructor
// returns early when the display or the context cannot be had and leaves ready_ false, so call
// read() only after ready() has returned true.
class GlEtc1Reader {
public:
    GlEtc1Reader() : display_(platform::createHeadlessDisplay(64, 64)) {
        if (!display_) return;
        context_ = display_->createContext(platform::GlApi::ES2, nullptr);
        if (!context_ || !display_->makeCurrent(context_)) return;
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        // glGetString may return null, which strstr must not be given, so the pointer is tested
        // first.
        ready_ = extensions && std::strstr(extensions, "GL_OES_compressed_ETC1_RGB8_texture");
        program_ = testsupport::linkPositionProgram(kVertexShader, kFragmentShader);
    }
    ~GlEtc1Reader() {
        // A context exists only where a display does, so this one test covers both pointers. The
        // display is a member and goes after this body, once its context is destroyed.
        if (!context_) return;
        glDeleteProgram(program_);
        display_->destroyContext(context_);
    }

    bool ready() const { return ready_; }

    // The texture's texels, bottom row (the first stored) first, as R, G, B.
    Bytes read(const Bytes& blocks, int width, int height) {
        GLuint framebuffer = 0, colour = 0, texture = 0;
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(1, &colour);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, kRgba8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        // The byte count must match the block count, with partial blocks counted whole, or GL
        // reports an error. At 8 bytes a block, 10 x 6 texels need 3 * 2 * 8 = 48 bytes.
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, GL_ETC1_RGB8_OES, width, height, 0,
                               static_cast<GLsizei>(blocks.size()), blocks.data());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // Only level 0 exists, and the default minifying filter expects mipmaps, so without this
        // the texture would be incomplete and sample as black. Nearest filtering also keeps
        // neighbouring texels from mixing. GL ES 2 further requires clamping to the edge for sizes
        // that are not powers of two, such as 10 x 6.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glViewport(0, 0, width, height);
        glUseProgram(program_);
        // The strip covers the whole viewport, so each pixel centre falls on a texel centre: at
        // width 32, pixel 0 samples at 0.5 / 32. The array is read from client memory and must
        // live until the draw call, which also relies on position being attribute 0.
        const GLfloat corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, corners);
        glEnableVertexAttribArray(0);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        Bytes rgba(static_cast<size_t>(width) * height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        glDeleteTextures(1, &texture);
        glDeleteRenderbuffers(1, &colour);
        glDeleteFramebuffers(1, &framebuffer);
        Bytes rgb;
        // Drops every fourth byte, the alpha, to match the three-byte texels of decode().
        for (size_t i = 0; i < rgba.size(); i += 4)
            rgb.insert(rgb.end(), rgba.begin() + i, rgba.begin() + i + 3);
        return rgb;
    }

private:
    std::unique_ptr<platform::Display> display_;
    platform::GlContext* context_ = nullptr;
    GLuint program_ = 0;
    bool ready_ = false;
};

// Blocks of every kind: individual and differential colours (differences kept inside 0-31), both
// sub-block splits, every table and index, colours near both ends so that some texels clamp.
Bytes someBlocks(uint32_t count) {
    // The fixed seed gives the same blocks on every run with the same library, so a failing texel
    // can be found again.
    std::mt19937 random(20240611);
    const auto pick = [&random](int low, int high) {
        return static_cast<uint8_t>(std::uniform_int_distribution<int>(low, high)(random));
    };
    Bytes blocks;
    for (uint32_t i = 0; i < count; ++i) {
        testsupport::Etc1Block block;
        // Four blocks in a row cover all pairings of colour mode and split. Block 6, for example,
        // is individual (6 % 2 = 0) and flipped (6 % 4 = 2), with tables 6 and (18 + 5) % 8 = 7.
        block.differential = i % 2 == 1;
        block.flip = i % 4 >= 2;
        block.tables[0] = static_cast<uint8_t>(i % 8);
        block.tables[1] = static_cast<uint8_t>((i * 3 + 5) % 8);
        for (int channel = 0; channel < 3; ++channel) {
            const bool extreme = i % 5 == 0;
            if (block.differential) {
                const int base = extreme ? (channel == 0 ? 31 : channel == 1 ? 0 : 30) : pick(0, 31);
                block.first[channel] = static_cast<uint8_t>(base);
                // In this mode second holds a signed difference from -4 to 3, stored as a byte, so
                // -4 becomes 252. The bounds shrink near the ends to keep the sum within 0-31:
                // base 31 allows -4 to 0, base 30 allows -4 to 1, and base 0 allows 0 to 3.
                block.second[channel] =
                    static_cast<uint8_t>(pick(base < 4 ? -base : -4, base > 28 ? 31 - base : 3));
            } else {
                // Individual colours have four bits a channel. An extreme block pairs the
                // brightest half, 15, with the darkest, 0.
                block.first[channel] = extreme ? 15 : pick(0, 15);
                block.second[channel] = extreme ? 0 : pick(0, 15);
            }
        }
        for (auto& row : block.indices)
            for (uint8_t& index : row)
                index = pick(0, 3);
        const testsupport::Block8 bytes = testsupport::writeEtc1Block(block);
        blocks.insert(blocks.end(), bytes.begin(), bytes.end());
    }
    return blocks;
}

Bytes decode(const Bytes& blocks, uint32_t width, uint32_t height) {
    // Prefilled so that a texel the decoder leaves unwritten keeps 0xEE instead of a plausible
    // black.
    Bytes rgb(static_cast<size_t>(width) * height * 3, 0xEE);
    EXPECT_TRUE(pixel_format::convert(EPF_COMPRESSED_RGB8_ETC, blocks.data(), 0, EPF_R8G8B8, rgb.data(), 0,
                                      width, height, false));
    return rgb;
}

TEST(Etc1ReadbackTest, BlocksDecodeAsTheGraphicsLibraryDoes) {
    GlEtc1Reader reader;
    ASSERT_TRUE(reader.ready()) << "no headless ETC1 texture support";
    const Bytes blocks = someBlocks(64); // 32 x 32
    const Bytes expected = reader.read(blocks, 32, 32);
    const Bytes decoded = decode(blocks, 32, 32);
    ASSERT_EQ(decoded.size(), expected.size());
    for (size_t i = 0; i < decoded.size(); i += 3)
        ASSERT_EQ(Bytes(decoded.begin() + i, decoded.begin() + i + 3),
                  Bytes(expected.begin() + i, expected.begin() + i + 3))
            << "texel " << (i / 3) % 32 << ", " << (i / 3) / 32;
}

TEST(Etc1ReadbackTest, PartialBlocksAreClipped) {
    GlEtc1Reader reader;
    ASSERT_TRUE(reader.ready()) << "no headless ETC1 texture support";
    // The last block column gives only two of its four texel columns (10 = 4 + 4 + 2), and the
    // second block row two of its four rows (6 = 4 + 2).
    const Bytes blocks = someBlocks(6); // 10 x 6: three blocks wide, two high
    EXPECT_EQ(reader.read(blocks, 10, 6), decode(blocks, 10, 6));
}

} // namespace
