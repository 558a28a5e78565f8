uniform sampler2D texture0;
varying mediump vec2 vTexCoord;
varying lowp float vLight;

void main(void)
{
    gl_FragColor = vec4(texture2D(texture0, vTexCoord).rgb * vLight, 1.0);
}
