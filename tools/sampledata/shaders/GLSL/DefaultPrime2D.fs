uniform sampler2D texture0;

void main(void)
{
    gl_FragColor = texture2D(texture0, vec2(0.5, 0.5));
}
