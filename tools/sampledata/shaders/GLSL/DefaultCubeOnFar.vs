// The default effects: drawn at the far plane, the position giving the cube map's direction.
attribute highp vec4 Vertex;
uniform highp mat4 WorldViewProjectionMatrix;
varying mediump vec3 vDirection;

void main(void)
{
    vDirection = Vertex.xyz;
    highp vec4 position = WorldViewProjectionMatrix * Vertex;
    gl_Position = position.xyww;
}
