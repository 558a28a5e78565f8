// The frozen frame, softened, no darker than the threshold colour.
precision mediump float;
uniform sampler2D texture0;
uniform vec4 threshold;
uniform float blurOffsetX;
uniform float blurOffsetY;
varying vec2 uv;
void main(void)
{
    vec4 blur = (texture2D(texture0, uv) * 4.0 + texture2D(texture0, uv + vec2(blurOffsetX, blurOffsetY)) +
                 texture2D(texture0, uv + vec2(-blurOffsetX, blurOffsetY)) + texture2D(texture0, uv + vec2(blurOffsetX, -blurOffsetY)) +
                 texture2D(texture0, uv + vec2(-blurOffsetX, -blurOffsetY))) * 0.125;
    gl_FragColor = vec4(max(blur.rgb, threshold.rgb), 1.0);
}
