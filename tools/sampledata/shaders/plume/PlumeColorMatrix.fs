// The colour-matrix filter on premultiplied texels: the straight colour through the matrix plus the
// offset, premultiplied again.
precision mediump float;
uniform sampler2D texture0;
uniform mat4 colorMatrix;
uniform vec4 colorOffset;
varying mediump vec2 vTexCoord;

void main(void)
{
    vec4 texel = texture2D(texture0, vTexCoord);
    vec4 straight = texel.a > 0.0 ? vec4(texel.rgb / texel.a, texel.a) : vec4(0.0);
    vec4 colour = clamp(colorMatrix * straight + colorOffset, 0.0, 1.0);
    gl_FragColor = vec4(colour.rgb * colour.a, colour.a);
}
