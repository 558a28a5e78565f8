// The colour from the texture, its alpha from the texture's alpha texture.
uniform sampler2D texture0;
uniform sampler2D texture0_alpha;
varying lowp vec4 vColor;
varying mediump vec2 vTexCoord;

void main(void)
{
    lowp vec3 colour = texture2D(texture0, vTexCoord).rgb;
    lowp float alpha = texture2D(texture0_alpha, vTexCoord).r;
    gl_FragColor = vec4(colour, alpha) * vColor;
}
