// Depth of field by height on the screen: rows away from the focus line blur over the scale's width.
precision mediump float;
uniform sampler2D texture0;
uniform float scale;
uniform float focus;
varying vec2 uv;
void main(void)
{
    vec4 colour = texture2D(texture0, uv);
    vec4 blur = (texture2D(texture0, uv + vec2(scale, 0.0)) + texture2D(texture0, uv - vec2(scale, 0.0)) +
                 texture2D(texture0, uv + vec2(0.0, scale)) + texture2D(texture0, uv - vec2(0.0, scale))) * 0.25;
    gl_FragColor = mix(colour, blur, clamp(abs(uv.y - focus), 0.0, 1.0));
}
