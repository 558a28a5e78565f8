uniform sampler2D texture0;
varying lowp vec4 vColor;
varying mediump vec2 vTexCoord;

void main(void)
{
    gl_FragColor = texture2D(texture0, vTexCoord) * vColor;
}
