// Five taps: the centre keeps what the four neighbours, each weighted by the scale, leave.
precision mediump float;
uniform sampler2D texture0;
uniform float blurOffsetX;
uniform float blurOffsetY;
uniform float scale;
varying vec2 uv;
void main(void)
{
    vec4 neighbours = texture2D(texture0, uv + vec2(blurOffsetX, 0.0)) + texture2D(texture0, uv - vec2(blurOffsetX, 0.0)) +
                      texture2D(texture0, uv + vec2(0.0, blurOffsetY)) + texture2D(texture0, uv - vec2(0.0, blurOffsetY));
    gl_FragColor = texture2D(texture0, uv) * (1.0 - 4.0 * scale) + neighbours * scale;
}
