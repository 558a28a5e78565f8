// Four taps along the line from the centre through the point, spaced by the scale.
precision mediump float;
uniform sampler2D texture0;
uniform vec2 center;
uniform float scale;
varying vec2 uv;
void main(void)
{
    vec2 step = (uv - center) * scale;
    gl_FragColor = (texture2D(texture0, uv) + texture2D(texture0, uv + step) + texture2D(texture0, uv + 2.0 * step) +
                    texture2D(texture0, uv + 3.0 * step)) * 0.25;
}
