// Sprite quads through the image primitives every drawing context has.
#include "graphics/CYOXDC.h"

// A nonzero angle always takes the rotated path, even when the sizes match; otherwise a target
// exactly the source's size uses plain DrawImage, and any other size is scaled.
int CYOXDC::DrawSpriteQuad(ITextureObject* texture, const YOXRect& source,
                           const YOXSpriteQuad& quad) {
    if (quad.angle != 0.0f)
        return DrawImageRotated(texture, source, quad.target, quad.colour, quad.angle);
    if (quad.target.Width() == source.Width() && quad.target.Height() == source.Height())
        return DrawImage(texture, source, quad.target, quad.colour);
    return DrawImageScaled(texture, source, quad.target, quad.colour);
}

// ORs every quad's result together, so the return is nonzero when any single draw returned
// nonzero; a count of zero or less draws nothing and returns 0.
int CYOXDC::DrawSpriteQuads(ITextureObject* texture, const YOXRect& source,
                            const YOXSpriteQuad* quads, int count) {
    int drawn = 0;
    for (int i = 0; i < count; ++i)
        drawn |= DrawSpriteQuad(texture, source, quads[i]);
    return drawn;
}
