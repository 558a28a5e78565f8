// The texture priming point: where it lands does not matter, its pass blends it away.
attribute highp vec4 Vertex;

void main(void)
{
    gl_PointSize = 1.0;
    gl_Position = Vertex;
}
