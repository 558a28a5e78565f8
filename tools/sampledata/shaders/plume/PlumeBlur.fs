// One pass of the separable blur: nine taps blurSize apart (texture coordinates), across x with
// PLUME_HORIZONTAL, else across y, weighted by the binomial row of eight.
precision mediump float;
uniform sampler2D texture0;
uniform float blurSize;
varying mediump vec2 vTexCoord;

void main(void)
{
#ifdef PLUME_HORIZONTAL
    vec2 delta = vec2(blurSize, 0.0);
#else
    vec2 delta = vec2(0.0, blurSize);
#endif
    vec4 sum = texture2D(texture0, vTexCoord) * 70.0;
    sum += (texture2D(texture0, vTexCoord + delta) + texture2D(texture0, vTexCoord - delta)) * 56.0;
    sum += (texture2D(texture0, vTexCoord + 2.0 * delta) + texture2D(texture0, vTexCoord - 2.0 * delta)) * 28.0;
    sum += (texture2D(texture0, vTexCoord + 3.0 * delta) + texture2D(texture0, vTexCoord - 3.0 * delta)) * 8.0;
    sum += texture2D(texture0, vTexCoord + 4.0 * delta) + texture2D(texture0, vTexCoord - 4.0 * delta);
    gl_FragColor = sum / 256.0;
}
