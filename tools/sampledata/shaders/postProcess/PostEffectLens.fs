// A lens: the sphere's normals (texture1), placed by the offset and sized by the uv scale, bend the
// texture coordinates by the scale.
precision mediump float;
uniform sampler2D texture0;
uniform sampler2D texture1;
uniform float scale;
uniform float uvScale;
uniform float offsetX;
uniform float offsetY;
varying vec2 uv;
void main(void)
{
    vec2 normal = texture2D(texture1, (uv - vec2(offsetX, offsetY)) * uvScale).xy * 2.0 - 1.0;
    gl_FragColor = texture2D(texture0, uv + normal * scale * 0.1);
}
