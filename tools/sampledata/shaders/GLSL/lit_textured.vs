// A textured surface lit by the sun straight above: full light on level ground, less on slopes.
attribute highp vec4 Vertex;
attribute mediump vec3 Normal;
attribute mediump vec2 TexCoord0;
uniform highp mat4 WorldViewProjectionMatrix;
uniform highp mat4 WorldMatrix;
varying mediump vec2 vTexCoord;
varying lowp float vLight;

void main(void)
{
    const mediump vec3 sun = vec3(0.0, 1.0, 0.0);
    mediump vec3 normal = normalize(mat3(WorldMatrix) * Normal);
    vLight = 0.45 + 0.55 * max(dot(normal, sun), 0.0);
    vTexCoord = TexCoord0;
    gl_Position = WorldViewProjectionMatrix * Vertex;
}
