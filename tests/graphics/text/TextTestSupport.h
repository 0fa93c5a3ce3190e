#pragma once
#include "graphics/Image.h"
#include "graphics/Texture.h"
#include "graphics/text/Font.h"
#include "graphics/text/FontBlock.h"
#include "graphics/text/FontBlockBuilder.h"
#include "graphics/text/FontProperties.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace kt::graphics::test {

// A font made straight from properties text, as the font manager makes one from a file,
// over a picture of the given size (no device needed).
struct STestFont {
    STestFont(const std::string& xml, int textureWidth, int textureHeight)
        : OwnTexture(std::make_unique<CTexture>(textureWidth, textureHeight, 0))
    {
        OwnImage.CreateForTexture(OwnTexture.get());
        Build(xml, OwnImage);
    }
    // Over a picture of the caller's, such as one with a device texture.
    STestFont(const std::string& xml, CImage& image) { Build(xml, image); }

    std::unique_ptr<CTexture> OwnTexture;
    CImage OwnImage;
    std::unique_ptr<uint32_t[]> Block;
    uint32_t Size = 0;
    CFont Font;

private:
    void Build(const std::string& xml, CImage& image)
    {
        CFontProperties properties;
        properties.Name = core::CNameString88("test");
        properties.Image = &image;
        ParseFontProperties(xml.data(), static_cast<uint32_t>(xml.size()), properties);
        ApplyFontPairs(properties);
        const CTexture* texture = image.GetTexture();
        BindFontTexture(properties, texture ? texture->GetWidth() : 0, texture ? texture->GetHeight() : 0);
        Block = BuildFontBlock(properties, Size);
        Font.SetBlock(reinterpret_cast<const SFontBlockHeader*>(Block.get()));
        Font.SetImage(&image);
    }
};

// The layout font: padding 1 2 1 2, pixel height 10 (line box 14), baseline 8, lines
// every 13 pixels, symbol gap 1, space 4. Letters advance 6 ('i' 3, 'm' 9; 'A', 'V',
// 'X' 8), so most take 7 pixels with the gap; "AV" kerns by -2.
inline std::string LayoutFontXml(int lineGap = 3)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<Font Version=\"2\" Padding=\"1 2 1 2\" PixHeight=\"14\" Baseline=\"2\" Space=\"4\" LineGap=\"" +
                      std::to_string(lineGap) + "\" SymbolGap=\"1\">\n";
    int slot = 0;
    const auto add = [&](char c, int advance) {
        const int x = (slot % 16) * 16;
        const int y = (slot / 16) * 16;
        ++slot;
        xml += "  <Char Code=\"" + std::string(1, c) + "\" Rect=\"" + std::to_string(x) + " " + std::to_string(y) +
               " " + std::to_string(x + advance + 2) + " " + std::to_string(y + 12) + "\" Width=\"" +
               std::to_string(advance) + "\" TopOffset=\"1\"/>\n";
    };
    for (char c = 'a'; c <= 'z'; ++c)
        add(c, c == 'i' ? 3 : c == 'm' ? 9 : 6);
    for (char c : {'A', 'V', 'X'})
        add(c, 8);
    xml += "  <Pair Chars=\"AV\" Value=\"-2\"/>\n</Font>\n";
    return xml;
}

using kt::test::CTempFolder;
using kt::test::ReadDiskFile;
using kt::test::WriteDiskFile;

} // namespace kt::graphics::test
