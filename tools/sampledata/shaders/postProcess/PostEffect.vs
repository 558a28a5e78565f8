// The full-screen quad: screen pixels through the 2D projection, the captured texture's coordinates.
attribute highp vec4 Vertex;
attribute mediump vec2 TexCoord0;
uniform highp mat4 WorldViewProjectionMatrix;
varying mediump vec2 uv;
void main(void)
{
    gl_Position = WorldViewProjectionMatrix * Vertex;
    uv = TexCoord0;
}
