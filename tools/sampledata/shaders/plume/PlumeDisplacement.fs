// The displacement-map filter: the map's component channels (1 red, 2 green, 4 blue, 8 alpha), read
// at the map point's offset, move the texel read by their distance from one half times the scale.
precision mediump float;
uniform sampler2D texture0;
uniform sampler2D textureMap;
uniform ivec2 mapComponent;
uniform vec2 mapScaleFactor;
uniform vec2 mapPoint;
uniform vec2 mapScale;
varying mediump vec2 vTexCoord;

vec4 channel(int component)
{
    float c = float(component);
    return vec4(c == 1.0 ? 1.0 : 0.0, c == 2.0 ? 1.0 : 0.0, c == 4.0 ? 1.0 : 0.0, c == 8.0 ? 1.0 : 0.0);
}

void main(void)
{
    vec4 map = texture2D(textureMap, (vTexCoord - mapPoint) * mapScale);
    vec2 offset = vec2(dot(map, channel(mapComponent.x)), dot(map, channel(mapComponent.y))) - 0.5;
    gl_FragColor = texture2D(texture0, vTexCoord + offset * mapScaleFactor);
}
