// Flash drawing: positions through the display transforms, the vertex colour and texture coordinates
// passed on.
attribute highp vec4 Vertex;
attribute lowp vec4 Color0;
attribute mediump vec2 TexCoord0;
uniform highp mat4 WorldViewProjectionMatrix;
varying lowp vec4 vColor;
varying mediump vec2 vTexCoord;

void main(void)
{
    vColor = Color0;
    vTexCoord = TexCoord0;
    gl_Position = WorldViewProjectionMatrix * Vertex;
}
