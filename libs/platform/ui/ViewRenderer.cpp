/*
 * Draws a tree of views over whatever the framebuffer holds, as alpha-blended quads in OpenGL ES
 * 2. A draw builds the shader program if needed, saves the GL state, walks the tree from parent to
 * children with the transform and opacity gathered so far, and restores the state at the end.
 * Pictures and label texts become textures kept per view between draws, and those not used in a
 * draw are deleted after it. All of it needs a current GL context, and the helpers rely on the
 * state that draw sets up.
 */
#include "platform/ui/ViewRenderer.h"

#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextRaster.h"
#include "platform/ui/ViewKinds.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {
namespace {

// Positions arrive already in clip space, since drawView transforms the corners on the CPU.
constexpr char kVertexShader[] = R"(
attribute vec2 position;
attribute vec2 texCoord;
varying vec2 uv;
void main() {
    uv = texCoord;
    gl_Position = vec4(position, 0.0, 1.0);
})";

// One program serves both plain colour and texture, chosen by the textured flag. Opacity scales
// only the alpha, which fits the blend function set in draw, where the source colour is not
// premultiplied. The precision line is required: GLSL ES gives fragment shaders no default for
// floats.
constexpr char kFragmentShader[] = R"(
precision mediump float;
uniform vec4 colour;
uniform float textured;
uniform float opacity;
uniform sampler2D picture;
varying vec2 uv;
void main() {
    vec4 shade = textured > 0.5 ? texture2D(picture, uv) : colour;
    gl_FragColor = vec4(shade.rgb, shade.a * opacity);
})";

GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled) return shader;
    glDeleteShader(shader);
    return 0;
}

// Saving, switching off and restoring all loop over this one list, so a capability that the
// drawing starts to change has to be added here.
constexpr GLenum kCapabilities[] = {GL_DEPTH_TEST, GL_STENCIL_TEST, GL_CULL_FACE, GL_SCISSOR_TEST, GL_BLEND};
constexpr float kFullChannel = 255;

// The GL state the views' drawing changes, taken when made and put back as it was when it goes.
class SavedGlState {
public:
    // Takes the attribute indices of the linked program, so prepare must have succeeded first.
    // Besides saving, it leaves texture unit 0 active and no array buffer bound, and the drawing
    // depends on both.
    SavedGlState(GLuint position, GLuint texCoord) : indices_{position, texCoord} {
        glGetIntegerv(GL_VIEWPORT, viewport_);
        for (size_t i = 0; i < std::size(kCapabilities); ++i)
            capabilities_[i] = glIsEnabled(kCapabilities[i]);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blend_[0]);
        glGetIntegerv(GL_BLEND_DST_RGB, &blend_[1]);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &blend_[2]);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &blend_[3]);
        glGetIntegerv(GL_BLEND_EQUATION_RGB, &equation_[0]);
        glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &equation_[1]);
        glGetBooleanv(GL_COLOR_WRITEMASK, colourMask_);
        glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture_);
        // The texture binding belongs to the active unit, so the caller's unit is noted first and
        // the binding is then read from unit 0, the one the drawing uses.
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture_);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer_);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment_);
        for (size_t i = 0; i < std::size(indices_); ++i) {
            Attribute& a = attributes_[i];
            glGetVertexAttribiv(indices_[i], GL_VERTEX_ATTRIB_ARRAY_ENABLED, &a.enabled);
            glGetVertexAttribiv(indices_[i], GL_VERTEX_ATTRIB_ARRAY_SIZE, &a.size);
            glGetVertexAttribiv(indices_[i], GL_VERTEX_ATTRIB_ARRAY_TYPE, &a.type);
            glGetVertexAttribiv(indices_[i], GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &a.normalized);
            glGetVertexAttribiv(indices_[i], GL_VERTEX_ATTRIB_ARRAY_STRIDE, &a.stride);
            glGetVertexAttribiv(indices_[i], GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &a.buffer);
            glGetVertexAttribPointerv(indices_[i], GL_VERTEX_ATTRIB_ARRAY_POINTER, &a.pointer);
        }
        // Client arrays are read only while no buffer is bound.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    ~SavedGlState() {
        for (size_t i = 0; i < std::size(indices_); ++i) {
            const Attribute& a = attributes_[i];
            // glVertexAttribPointer records the buffer bound at the time of the call, so each
            // attribute's own buffer is bound before its pointer is set. The caller's array buffer
            // binding can only come back after this loop.
            glBindBuffer(GL_ARRAY_BUFFER, GLuint(a.buffer));
            glVertexAttribPointer(indices_[i], a.size, GLenum(a.type), GLboolean(a.normalized), a.stride,
                                  a.pointer);
            if (a.enabled)
                glEnableVertexAttribArray(indices_[i]);
            else
                glDisableVertexAttribArray(indices_[i]);
        }
        glBindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBuffer_));
        glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment_);
        glActiveTexture(GL_TEXTURE0);
        // The binding goes back while unit 0 is still active; switching to the caller's unit first
        // would put the texture on the wrong one.
        glBindTexture(GL_TEXTURE_2D, GLuint(texture_));
        glActiveTexture(GLenum(activeTexture_));
        glUseProgram(GLuint(program_));
        glColorMask(colourMask_[0], colourMask_[1], colourMask_[2], colourMask_[3]);
        glBlendEquationSeparate(GLenum(equation_[0]), GLenum(equation_[1]));
        glBlendFuncSeparate(GLenum(blend_[0]), GLenum(blend_[1]), GLenum(blend_[2]), GLenum(blend_[3]));
        for (size_t i = 0; i < std::size(kCapabilities); ++i)
            if (capabilities_[i])
                glEnable(kCapabilities[i]);
            else
                glDisable(kCapabilities[i]);
        glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    }
    SavedGlState(const SavedGlState&) = delete;
    SavedGlState& operator=(const SavedGlState&) = delete;

private:
    // What glVertexAttribPointer needs to set the attribute up again. The pointer is an address in
    // client memory, or an offset when buffer is not 0.
    struct Attribute {
        GLint enabled = 0, size = 0, type = 0, normalized = 0, stride = 0, buffer = 0;
        void* pointer = nullptr;
    };
    GLuint indices_[2];
    Attribute attributes_[2];
    GLint viewport_[4] = {};
    GLboolean capabilities_[std::size(kCapabilities)] = {};
    GLint blend_[4] = {};
    GLint equation_[2] = {};
    GLboolean colourMask_[4] = {};
    GLint program_ = 0, activeTexture_ = 0, texture_ = 0, arrayBuffer_ = 0, unpackAlignment_ = 0;
};

// The label's text laid out in its bounds as a label shows it: word-wrapped to its width (at most its
// number of lines, when that is not 0), the block of lines centred in its height, each line centred
// or from the left edge; RGBA rows top first, `width` by `height` pixels, `scale` pixels a point.
std::vector<uint8_t> labelPixels(const Label& label, float boundsWidth, int width, int height, float scale) {
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4, 0);
    // Wrapping works in points, while the rasterizing below works in pixels, hence the scale on
    // the font size there.
    std::vector<std::string> lines = wrapText(label.text(), label.fontSize(), boundsWidth);
    if (label.numberOfLines() > 0 && lines.size() > size_t(label.numberOfLines()))
        lines.resize(size_t(label.numberOfLines()));
    const float linePixels = lineHeight(label.fontSize()) * scale;
    // Negative when the lines are taller than the bounds, in which case the overflow is cut evenly
    // at top and bottom by the row test below.
    const float top = (float(height) - linePixels * float(lines.size())) / 2;
    const Colour& colour = label.textColour();
    for (size_t i = 0; i < lines.size(); ++i) {
        const TextCoverage line = rasterizeLine(lines[i], label.fontSize() * scale);
        const int left = label.isCentred() ? (width - line.width) / 2 : 0;
        // Each line's bitmap is centred in its line slot. With a height of 100, two lines of 24
        // pixels and bitmaps 20 high, top is 26 and the bitmaps start at rows 28 and 52.
        const int lineTop =
            int(std::lround(top + linePixels * float(i) + (linePixels - float(line.height)) / 2));
        for (int y = 0; y < line.height; ++y) {
            if (lineTop + y < 0 || lineTop + y >= height) continue;
            for (int x = 0; x < line.width; ++x) {
                if (left + x < 0 || left + x >= width) continue;
                uint8_t* pixel = &rgba[(size_t(lineTop + y) * size_t(width) + size_t(left + x)) * 4];
                // The colour channels must lie within 0 to 1, because converting a float outside
                // the range of uint8_t is undefined. The colour stays unmultiplied and only the
                // alpha carries the coverage.
                pixel[0] = uint8_t(colour.r * kFullChannel);
                pixel[1] = uint8_t(colour.g * kFullChannel);
                pixel[2] = uint8_t(colour.b * kFullChannel);
                pixel[3] = uint8_t(float(line.alpha[size_t(y) * size_t(line.width) + size_t(x)]) * colour.a);
            }
        }
    }
    return rgba;
}

// Leaves the texture bound to the active unit. Linear filtering and clamping matter beyond looks:
// ES 2 samples a texture without mipmaps as black under the default minifying filter, and needs
// clamping for sizes that are not powers of two.
void uploadTexture(GLuint name, int width, int height, const uint8_t* rgba) {
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

} // namespace

// Builds the program on the first call and returns at once after that. A failure leaves program_
// at 0, so the next draw tries again.
bool ViewRenderer::prepare() {
    if (program_) return true;
    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vertex || !fragment) return false;
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // The linked program keeps what it needs; the shader objects are only marked here and go when
    // the program does.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        glDeleteProgram(program);
        return false;
    }
    program_ = program;
    position_ = glGetAttribLocation(program, "position");
    texCoord_ = glGetAttribLocation(program, "texCoord");
    colour_ = glGetUniformLocation(program, "colour");
    textured_ = glGetUniformLocation(program, "textured");
    opacity_ = glGetUniformLocation(program, "opacity");
    return true;
}

// The root gives the coordinate space and the starting opacity, but its own background is not
// drawn. A root without area draws nothing, which also keeps the divisions by its size valid.
void ViewRenderer::draw(const View& root, int framebufferWidth, int framebufferHeight) {
    const ViewGeometry& screen = root.presentation();
    if (screen.width <= 0 || screen.height <= 0 || !prepare()) return;
    // Made after prepare, which supplies the attribute locations, and before the first state
    // change. Its destructor restores the state when draw returns, after the unused textures have
    // been deleted.
    const SavedGlState saved{GLuint(position_), GLuint(texCoord_)};
    rootWidth_ = screen.width;
    rootHeight_ = screen.height;
    pixelsPerPoint_ = float(framebufferWidth) / screen.width;
    // The marks are cleared here, set again by texture() as views are drawn, and read by the loop
    // at the end.
    for (auto& entry : textures_)
        entry.second.used = false;
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    for (GLenum capability : kCapabilities)
        glDisable(capability);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glUseProgram(program_);
    for (const View* child : root.subviews())
        drawView(*child, Affine{}, root.alpha());
    // Hidden or removed views never reached texture() in this draw, so their textures go; a view
    // shown again gets a new one. erase returns the next entry, which is why only the other branch
    // advances the iterator.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.used) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.name);
        it = textures_.erase(it);
    }
}

// Draws a view and then its children, so children lie on top of it and later siblings on top of
// earlier ones. toRoot maps the superview's points to the root's.
void ViewRenderer::drawView(const View& view, const Affine& toRoot, float opacity) {
    opacity *= view.alpha();
    // Returning here skips the whole subtree, as children inherit both the hiding and the zero
    // opacity.
    if (view.isHidden() || opacity <= 0) return;
    glUniform1f(opacity_, opacity);
    // The view's own points (origin top left) into its superview's, then on to the root's.
    const ViewGeometry g = view.presentation();
    const double cosine = std::cos(g.rotation), sine = std::sin(g.rotation);
    Affine local;
    local.a = cosine;
    local.b = sine;
    local.c = -sine;
    local.d = cosine;
    // Places the view's top left corner so that the rotation turns about its centre. For a view of
    // 100 by 40 centred at (60, 30) the corner is (10, 10) unrotated and (80, -20) after a quarter
    // turn.
    local.tx = g.center.x - (cosine * g.width / 2 - sine * g.height / 2);
    local.ty = g.center.y - (sine * g.width / 2 + cosine * g.height / 2);
    Affine mine;
    // Composes the two maps, local first and then toRoot, with x' = a*x + c*y + tx and y' = b*x +
    // d*y + ty. Swapping the order would apply the superview's rotation before the view's own
    // placement.
    mine.a = toRoot.a * local.a + toRoot.c * local.b;
    mine.b = toRoot.b * local.a + toRoot.d * local.b;
    mine.c = toRoot.a * local.c + toRoot.c * local.d;
    mine.d = toRoot.b * local.c + toRoot.d * local.d;
    mine.tx = toRoot.a * local.tx + toRoot.c * local.ty + toRoot.tx;
    mine.ty = toRoot.b * local.tx + toRoot.d * local.ty + toRoot.ty;

    const auto* image = dynamic_cast<const ImageView*>(&view);
    const bool picture = image && !image->image().empty();
    const auto* label = dynamic_cast<const Label*>(&view);
    // A text of 0 means there is nothing to draw, as GL never hands out 0 as a texture name.
    const uint32_t text = label ? textTextureOf(*label) : 0;
    const Colour& background = view.backgroundColour();
    if (picture || text || background.a > 0) {
        // Top left, top right, bottom left, bottom right: the order in which a triangle strip of
        // four covers the rectangle. The texture coordinates follow it, so the first pixel row
        // uploaded lands at the top.
        const float corners[4][2] = {{0, 0}, {g.width, 0}, {0, g.height}, {g.width, g.height}};
        const float uvs[8] = {0, 0, 1, 0, 0, 1, 1, 1};
        float positions[8];
        for (int i = 0; i < 4; ++i) {
            const double x = mine.a * corners[i][0] + mine.c * corners[i][1] + mine.tx;
            const double y = mine.b * corners[i][0] + mine.d * corners[i][1] + mine.ty;
            // Clip space runs from -1 to 1 with y upwards, so y is flipped. In a root of 320 by
            // 480, the point (80, 120) becomes (-0.5, 0.5).
            positions[2 * i] = float(x / rootWidth_ * 2 - 1);
            positions[2 * i + 1] = float(1 - y / rootHeight_ * 2);
        }
        glEnableVertexAttribArray(GLuint(position_));
        // These are client arrays that glDrawArrays reads when called, so positions and uvs must
        // stay alive until the last draw call in this block.
        glVertexAttribPointer(GLuint(position_), 2, GL_FLOAT, GL_FALSE, 0, positions);
        glEnableVertexAttribArray(GLuint(texCoord_));
        glVertexAttribPointer(GLuint(texCoord_), 2, GL_FLOAT, GL_FALSE, 0, uvs);
        // The background goes first, so that a picture or text with transparent parts shows it
        // through.
        if (background.a > 0) {
            glUniform1f(textured_, 0);
            glUniform4f(colour_, background.r, background.g, background.b, background.a);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        if (picture) drawTexture(textureOf(view));
        if (text) drawTexture(text);
    }
    for (const View* child : view.subviews())
        drawView(*child, mine, opacity);
}

// Reuses the quad and the opacity that drawView has just set up. The picture sampler is never
// assigned, so it keeps its initial value of 0, which is the unit activated here.
void ViewRenderer::drawTexture(uint32_t name) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    glUniform1f(textured_, 1);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// Finds or creates the view's entry and marks it as used, which saves it from deletion at the end
// of the draw. When made comes back true the texture has a name but no pixels yet, so the caller
// must upload them.
ViewRenderer::Texture& ViewRenderer::texture(const View& view, bool& made) {
    Texture& texture = textures_[&view];
    texture.used = true;
    made = texture.name == 0;
    if (made) glGenTextures(1, &texture.name);
    return texture;
}

uint32_t ViewRenderer::textureOf(const View& view) {
    const Image& image = static_cast<const ImageView&>(view).image();
    bool made = false;
    Texture& texture = this->texture(view, made);
    if (!made && texture.pixels == image.rgba.data()) return texture.name;
    uploadTexture(texture.name, image.width, image.height, image.rgba.data());
    texture.pixels = image.rgba.data();
    return texture.name;
}

// Renders the label at framebuffer resolution, and again only when the description built below
// differs from the one stored with the texture.
uint32_t ViewRenderer::textTextureOf(const Label& label) {
    const ViewGeometry g = label.presentation();
    const int width = int(std::lround(g.width * pixelsPerPoint_));
    const int height = int(std::lround(g.height * pixelsPerPoint_));
    // Leaves before texture() is called, so a label whose text was emptied loses its old texture
    // at the end of this draw.
    if (label.text().empty() || width <= 0 || height <= 0) return 0;
    const Colour& colour = label.textColour();
    // Gathers the text, font size, line limit, centring, colour and pixel size into one string to
    // compare. A new label property that affects the pixels has to be added here, or a change to
    // it would keep showing the old texture.
    const std::string shown =
        label.text() + '\n' + std::to_string(label.fontSize()) + ' ' + std::to_string(label.numberOfLines()) +
        ' ' + std::to_string(label.isCentred()) + ' ' + std::to_string(colour.r) + ' ' +
        std::to_string(colour.g) + ' ' + std::to_string(colour.b) + ' ' + std::to_string(colour.a) + ' ' +
        std::to_string(width) + 'x' + std::to_string(height);
    bool made = false;
    Texture& texture = this->texture(label, made);
    if (!made && texture.text == shown) return texture.name;
    const std::vector<uint8_t> rgba = labelPixels(label, g.width, width, height, pixelsPerPoint_);
    uploadTexture(texture.name, width, height, rgba.data());
    texture.text = shown;
    return texture.name;
}

} // namespace platform
