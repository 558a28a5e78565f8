// A 3 x 3 filter: each weight row (top, middle, bottom) weighs the three taps of its row, then the
// offset is added.
precision mediump float;
uniform sampler2D texture0;
uniform float offsetX;
uniform float offsetY;
uniform float offset;
uniform vec3 weight0;
uniform vec3 weight1;
uniform vec3 weight2;
varying vec2 uv;
vec3 row(float dy, vec3 weights)
{
    return texture2D(texture0, uv + vec2(-offsetX, dy)).rgb * weights.x + texture2D(texture0, uv + vec2(0.0, dy)).rgb * weights.y +
           texture2D(texture0, uv + vec2(offsetX, dy)).rgb * weights.z;
}
void main(void)
{
    gl_FragColor = vec4(row(-offsetY, weight0) + row(0.0, weight1) + row(offsetY, weight2) + vec3(offset), 1.0);
}
