#version 440
// The moving top card drawn from its texture with the glow at the edge it goes to in the same
// pass: the tint at its strongest at that edge, fading out towards the opposite one, over the
// card only. One pass instead of a second layer over the whole card in every frame.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 tint;    // premultiplied, at the glow's edge
    vec2 margin;  // the texture's transparent margin around the card, in parts of its size
    float edge;   // 0 left, 1 right, 2 bottom
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    vec4 card = texture(source, qt_TexCoord0);
    vec2 at = clamp((qt_TexCoord0 - margin) / (1.0 - 2.0 * margin), 0.0, 1.0);
    float towards = edge < 0.5 ? 1.0 - at.x : (edge < 1.5 ? at.x : at.y);
    vec4 glow = tint * (towards * card.a);
    fragColor = (glow + card * (1.0 - glow.a)) * qt_Opacity;
}
