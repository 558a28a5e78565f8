// An old photograph: a sepia tone with a faint second exposure shifted by the offset.
precision mediump float;
uniform sampler2D texture0;
uniform float offsetX;
uniform float offsetY;
varying vec2 uv;
void main(void)
{
    vec3 colour = texture2D(texture0, uv).rgb * 0.75 + texture2D(texture0, uv + vec2(offsetX, offsetY)).rgb * 0.25;
    float grey = dot(colour, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(grey * vec3(1.07, 0.74, 0.43), 1.0);
}
