// Flash drawing: the texel (white with its alpha for alpha-only textures, where the selector is
// (1, 1, 1, 0)) times the vertex colour plus the additive colour. PLUME_SPLIT_ALPHA takes the alpha
// from the texture's alpha texture; PLUME_PREMULTIPLY writes the colour multiplied by its alpha.
// Without an additive colour three cases give the same colour with less work, which the software
// rasteriser runs several times faster: PLUME_FILL the white texture's (the vertex colour),
// PLUME_ALPHA an alpha-only texture's, PLUME_TEXTURE any other texture's (texel times colour).
precision mediump float;
uniform sampler2D texture0;
#ifdef PLUME_SPLIT_ALPHA
uniform sampler2D texture0_alpha;
#endif
uniform vec4 diffuseColor;
uniform vec4 additiveColor;
varying lowp vec4 vColor;
varying mediump vec2 vTexCoord;

void main(void)
{
#if defined(PLUME_FILL)
    gl_FragColor = vColor;
#elif defined(PLUME_ALPHA)
    gl_FragColor = vec4(vColor.rgb, vColor.a * texture2D(texture0, vTexCoord).a);
#elif defined(PLUME_TEXTURE)
    gl_FragColor = texture2D(texture0, vTexCoord) * vColor;
#else
    vec4 texel = texture2D(texture0, vTexCoord);
#ifdef PLUME_SPLIT_ALPHA
    texel.a = texture2D(texture0_alpha, vTexCoord).r;
#endif
    texel.rgb = max(texel.rgb, diffuseColor.rgb);
    vec4 colour = clamp(texel * vColor + additiveColor, 0.0, 1.0);
#ifdef PLUME_PREMULTIPLY
    colour.rgb *= colour.a;
#endif
    gl_FragColor = colour;
#endif
}
