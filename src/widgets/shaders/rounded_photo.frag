#version 440
// A photo cut to a rounded rectangle with a smooth edge, cropped to fill its item, with a fade
// towards a colour over its lower part drawn in the same pass.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 itemSize;   // in pixels
    float radius;    // in pixels
    vec2 cropScale;  // the part of the picture shown…
    vec2 cropOffset; // …and where it starts
    vec4 fade;       // premultiplied; transparent for none
    float fadeFrom;  // where the fade starts, in parts of the height
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    vec2 centre = itemSize * 0.5;
    vec2 q = abs(qt_TexCoord0 * itemSize - centre) - (centre - vec2(radius));
    float distance = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    float coverage = clamp(0.5 - distance, 0.0, 1.0);
    vec4 photo = texture(source, cropOffset + qt_TexCoord0 * cropScale);
    vec4 over = fade * clamp((qt_TexCoord0.y - fadeFrom) / max(1.0 - fadeFrom, 0.001), 0.0, 1.0);
    fragColor = (over + photo * (1.0 - over.a)) * coverage * qt_Opacity;
}
