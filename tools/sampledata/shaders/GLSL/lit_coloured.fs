uniform lowp vec4 surfaceColour;
varying lowp float vLight;

void main(void)
{
    gl_FragColor = vec4(surfaceColour.rgb * vLight, surfaceColour.a);
}
