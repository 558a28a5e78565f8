uniform sampler2D texture0;
uniform sampler2D texture1;
varying lowp vec4 vColor;
varying mediump vec2 vTexCoord;

void main(void)
{
    gl_FragColor = texture2D(texture0, vTexCoord) * texture2D(texture1, vTexCoord) * vColor;
}
