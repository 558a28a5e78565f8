// From the first texture to the second by the vertex alpha.
uniform sampler2D texture0;
uniform sampler2D texture1;
varying lowp vec4 vColor;
varying mediump vec2 vTexCoord;

void main(void)
{
    lowp vec4 first = texture2D(texture0, vTexCoord);
    lowp vec4 second = texture2D(texture1, vTexCoord);
    gl_FragColor = vec4(mix(first, second, vColor.a).rgb * vColor.rgb, 1.0);
}
