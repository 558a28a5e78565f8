// Depth of field from a depth picture (texture1): the farther a point's depth from the focus, scaled
// by the range, the more of a blur of the force's width it shows.
precision mediump float;
uniform sampler2D texture0;
uniform sampler2D texture1;
uniform float force;
uniform float focus;
uniform float range;
varying vec2 uv;
void main(void)
{
    vec4 colour = texture2D(texture0, uv);
    vec4 blur = (texture2D(texture0, uv + vec2(force, force)) + texture2D(texture0, uv + vec2(-force, force)) +
                 texture2D(texture0, uv + vec2(force, -force)) + texture2D(texture0, uv + vec2(-force, -force))) * 0.25;
    float amount = clamp(abs(texture2D(texture1, uv).r - focus) * range, 0.0, 1.0);
    gl_FragColor = mix(colour, blur, amount);
}
