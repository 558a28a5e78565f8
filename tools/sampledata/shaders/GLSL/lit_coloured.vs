// A surface of one colour lit by the sun straight above, as the textured one.
attribute highp vec4 Vertex;
attribute mediump vec3 Normal;
uniform highp mat4 WorldViewProjectionMatrix;
uniform highp mat4 WorldMatrix;
varying lowp float vLight;

void main(void)
{
    const mediump vec3 sun = vec3(0.0, 1.0, 0.0);
    mediump vec3 normal = normalize(mat3(WorldMatrix) * Normal);
    vLight = 0.45 + 0.55 * max(dot(normal, sun), 0.0);
    gl_Position = WorldViewProjectionMatrix * Vertex;
}
