// Compositing an effect's result: its premultiplied colour back to straight alpha.
precision mediump float;
uniform sampler2D texture0;
varying lowp vec4 vColor;
varying mediump vec2 vTexCoord;

void main(void)
{
    vec4 texel = texture2D(texture0, vTexCoord);
    vec3 colour = texel.a > 0.0 ? texel.rgb / texel.a : vec3(0.0);
    gl_FragColor = vec4(colour, texel.a) * vColor;
}
