// The default effects: positions through the matrices, the vertex colour passed on.
attribute highp vec4 Vertex;
attribute lowp vec4 Color0;
uniform highp mat4 WorldViewProjectionMatrix;
varying lowp vec4 vColor;

void main(void)
{
    vColor = Color0;
    gl_Position = WorldViewProjectionMatrix * Vertex;
}
