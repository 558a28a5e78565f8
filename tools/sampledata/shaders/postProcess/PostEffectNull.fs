// The captured scene as it is.
precision mediump float;
uniform sampler2D texture0;
varying vec2 uv;
void main(void)
{
    gl_FragColor = texture2D(texture0, uv);
}
