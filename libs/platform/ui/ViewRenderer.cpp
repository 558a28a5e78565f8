#include "platform/ui/ViewRenderer.h"

#include "platform/ui/ViewKinds.h"

#include <GLES2/gl2.h>

#include <cmath>

namespace platform {
namespace {

constexpr char kVertexShader[] = R"(
attribute vec2 position;
attribute vec2 texCoord;
varying vec2 uv;
void main() {
    uv = texCoord;
    gl_Position = vec4(position, 0.0, 1.0);
})";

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

} // namespace

bool ViewRenderer::prepare() {
    if (program_) return true;
    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vertex || !fragment) return false;
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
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

void ViewRenderer::draw(const View& root, int framebufferWidth, int framebufferHeight) {
    const ViewGeometry& screen = root.presentation();
    if (screen.width <= 0 || screen.height <= 0 || !prepare()) return;
    for (auto& entry : textures_)
        entry.second.used = false;
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    for (const View* child : root.subviews())
        drawView(*child, Affine{}, screen.width, screen.height, root.alpha());
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.used) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.name);
        it = textures_.erase(it);
    }
    glDisableVertexAttribArray(GLuint(position_));
    glDisableVertexAttribArray(GLuint(texCoord_));
    glDisable(GL_BLEND);
}

void ViewRenderer::drawView(const View& view, const Affine& toRoot, float rootWidth, float rootHeight,
                            float opacity) {
    opacity *= view.alpha();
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
    local.tx = g.center.x - (cosine * g.width / 2 - sine * g.height / 2);
    local.ty = g.center.y - (sine * g.width / 2 + cosine * g.height / 2);
    Affine mine;
    mine.a = toRoot.a * local.a + toRoot.c * local.b;
    mine.b = toRoot.b * local.a + toRoot.d * local.b;
    mine.c = toRoot.a * local.c + toRoot.c * local.d;
    mine.d = toRoot.b * local.c + toRoot.d * local.d;
    mine.tx = toRoot.a * local.tx + toRoot.c * local.ty + toRoot.tx;
    mine.ty = toRoot.b * local.tx + toRoot.d * local.ty + toRoot.ty;

    const auto* image = dynamic_cast<const ImageView*>(&view);
    const bool picture = image && !image->image().empty();
    const Colour& background = view.backgroundColour();
    if (picture || background.a > 0) {
        const float corners[4][2] = {{0, 0}, {g.width, 0}, {0, g.height}, {g.width, g.height}};
        const float uvs[8] = {0, 0, 1, 0, 0, 1, 1, 1};
        float positions[8];
        for (int i = 0; i < 4; ++i) {
            const double x = mine.a * corners[i][0] + mine.c * corners[i][1] + mine.tx;
            const double y = mine.b * corners[i][0] + mine.d * corners[i][1] + mine.ty;
            positions[2 * i] = float(x / rootWidth * 2 - 1);
            positions[2 * i + 1] = float(1 - y / rootHeight * 2);
        }
        glEnableVertexAttribArray(GLuint(position_));
        glVertexAttribPointer(GLuint(position_), 2, GL_FLOAT, GL_FALSE, 0, positions);
        glEnableVertexAttribArray(GLuint(texCoord_));
        glVertexAttribPointer(GLuint(texCoord_), 2, GL_FLOAT, GL_FALSE, 0, uvs);
        if (background.a > 0) {
            glUniform1f(textured_, 0);
            glUniform4f(colour_, background.r, background.g, background.b, background.a);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        if (picture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, textureOf(view));
            glUniform1f(textured_, 1);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
    }
    for (const View* child : view.subviews())
        drawView(*child, mine, rootWidth, rootHeight, opacity);
}

uint32_t ViewRenderer::textureOf(const View& view) {
    const Image& image = static_cast<const ImageView&>(view).image();
    Texture& texture = textures_[&view];
    texture.used = true;
    if (texture.name && texture.pixels == image.rgba.data()) return texture.name;
    if (!texture.name) glGenTextures(1, &texture.name);
    glBindTexture(GL_TEXTURE_2D, texture.name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    texture.pixels = image.rgba.data();
    return texture.name;
}

} // namespace platform
