uniform samplerCube texture0;
varying mediump vec3 vDirection;

void main(void)
{
    gl_FragColor = textureCube(texture0, vDirection);
}
