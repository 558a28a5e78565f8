uniform sampler2D texture0;
uniform lowp vec4 diffuseColor;
varying mediump vec2 vTexCoord;

void main(void)
{
    gl_FragColor = texture2D(texture0, vTexCoord) * diffuseColor;
}
