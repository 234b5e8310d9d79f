/*
 * Builds test textures from pixel arrays in the current context's texture manager and writes a
 * sprite's stored fields into a Bytes buffer. AddCellTexture expands one colour per cell into a
 * full pixel array before handing it to AddTexture, and Inner appends the fields in their stored
 * order.
 */
#include "render/picture_helpers.h"

#include <memory>

#include "common/CYOXContext.h"

namespace yoxtest {

uint32_t AddTexture(const std::string& name, int w, int h, const std::vector<YOXColor>& pixels) {
    CYOXTextureMgr& mgr = CYOXContext::GetCurrent()->GetTextureMgr();
    auto object = mgr.CreateTextureObject(pixels.data(), w, h, w, true);
    if (!object) return CYOXTextureMgr::kInvalidHandle;
    return mgr.Register(std::make_unique<IYOXTexture>(mgr, std::move(object)), name);
}

uint32_t AddCellTexture(const std::string& name, int w, int h, int cellW, int cellH,
                        const std::vector<YOXColor>& colours) {
    std::vector<YOXColor> pixels(size_t(w) * cellW * h * cellH);
    for (int y = 0; y < h * cellH; ++y)
        for (int x = 0; x < w * cellW; ++x)
            pixels[size_t(y) * w * cellW + x] = colours[size_t(y / cellH) * w + x / cellW];
    return AddTexture(name, w * cellW, h * cellH, pixels);
}

Bytes SpriteBytes::Inner() const {
    Bytes b;
    b.str(file).i32(rect[0]).i32(rect[1]).i32(rect[2]).i32(rect[3]).i32(align);
    for (uint8_t c : colour)
        b.u8(c);
    b.i32(hotX).i32(hotY).raw(&scaleX, 4).raw(&scaleY, 4).raw(&angle, 4);
    b.i32(byWindow ? 1 : 0).i32(offsetX).i32(offsetY).str(image).str(clone).i32(frameWidth);
    for (uint8_t c : frameColour)
        b.u8(c);
    b.i32(scaleType);
    // The older form stops here, without the replace colour or the release flag.
    if (!withReplace) return b;
    for (uint8_t c : replace)
        b.u8(c);
    return b.i32(release ? 1 : 0);
}

}  // namespace yoxtest
