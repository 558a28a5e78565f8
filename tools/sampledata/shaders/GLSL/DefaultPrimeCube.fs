uniform samplerCube texture0;

void main(void)
{
    gl_FragColor = textureCube(texture0, vec3(0.0, 0.0, 1.0));
}
