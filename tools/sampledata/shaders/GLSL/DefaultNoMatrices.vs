// The default effects: positions as they are, the vertex colour and texture coordinates passed on.
attribute highp vec4 Vertex;
attribute lowp vec4 Color0;
attribute mediump vec2 TexCoord0;
varying lowp vec4 vColor;
varying mediump vec2 vTexCoord;

void main(void)
{
    vColor = Color0;
    vTexCoord = TexCoord0;
    gl_Position = Vertex;
}
