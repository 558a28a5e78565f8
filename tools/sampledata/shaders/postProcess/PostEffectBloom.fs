// What lies above the threshold in a small blur is added back, weighted by the bloom factor.
precision mediump float;
uniform sampler2D texture0;
uniform float blurOffsetX;
uniform float blurOffsetY;
uniform vec4 threshold;
uniform vec4 bloomFactor;
varying vec2 uv;
void main(void)
{
    vec4 colour = texture2D(texture0, uv);
    vec4 blur = (texture2D(texture0, uv + vec2(blurOffsetX, blurOffsetY)) +
                 texture2D(texture0, uv + vec2(-blurOffsetX, blurOffsetY)) +
                 texture2D(texture0, uv + vec2(blurOffsetX, -blurOffsetY)) +
                 texture2D(texture0, uv + vec2(-blurOffsetX, -blurOffsetY))) * 0.25;
    gl_FragColor = vec4(colour.rgb + max(blur.rgb - threshold.rgb, 0.0) * bloomFactor.rgb, 1.0);
}
