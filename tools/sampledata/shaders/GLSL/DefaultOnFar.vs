// The default effects: drawn at the far plane, with the texture coordinates passed on.
attribute highp vec4 Vertex;
attribute mediump vec2 TexCoord0;
uniform highp mat4 WorldViewProjectionMatrix;
varying mediump vec2 vTexCoord;

void main(void)
{
    vTexCoord = TexCoord0;
    highp vec4 position = WorldViewProjectionMatrix * Vertex;
    gl_Position = position.xyww;
}
