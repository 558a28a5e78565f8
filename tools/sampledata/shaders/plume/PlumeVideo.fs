// Flash video: luminance and the two colour differences from three planes (alpha-only planes, whose
// selector is (1, 1, 1, 0), carry their value in alpha), to RGB, times the vertex colour.
precision mediump float;
uniform sampler2D texture0;
#ifdef PLUME_SPLIT_ALPHA
uniform sampler2D texture0_alpha;
#endif
uniform sampler2D textureCb;
uniform sampler2D textureCr;
uniform vec4 diffuseColor;
varying lowp vec4 vColor;
varying mediump vec2 vTexCoord;

float plane(vec4 texel)
{
    return mix(texel.r, texel.a, diffuseColor.r);
}

void main(void)
{
    float y = plane(texture2D(texture0, vTexCoord));
    float cb = plane(texture2D(textureCb, vTexCoord)) - 0.5;
    float cr = plane(texture2D(textureCr, vTexCoord)) - 0.5;
    vec4 colour = vec4(y + 1.402 * cr, y - 0.344 * cb - 0.714 * cr, y + 1.772 * cb, 1.0);
#ifdef PLUME_SPLIT_ALPHA
    colour.a = texture2D(texture0_alpha, vTexCoord).r;
#endif
    colour = clamp(colour * vColor, 0.0, 1.0);
#ifdef PLUME_PREMULTIPLY
    colour.rgb *= colour.a;
#endif
    gl_FragColor = colour;
}
