/*
 * Runs the font generator from command line to finished files. RunFontGen checks all options
 * before it opens the font, so a usage error costs no work and touches no file. The chosen codes
 * pass through SortCharacterSet into BuildFontAtlas, and the resulting atlas feeds both the PNG
 * and the XML. Folders and files are made only once the atlas is complete, so a font that cannot
 * be used leaves nothing behind.
 */
#include "tools/fontgen/FontGenCommand.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/common/CommandLine.h"
#include "tools/common/FreeTypeFace.h"
#include "tools/common/NumberText.h"
#include "tools/common/PngWriter.h"
#include "tools/fontgen/CharacterSet.h"
#include "tools/fontgen/FontAtlas.h"
#include "tools/fontgen/FontProperties.h"

namespace kt::tools {

namespace {

constexpr const char* kUsage =
    "usage: ktfontgen --font FILE.ttf --size PIXELS --name NAME [--out-dir DIR]\n"
    "                 [--padding N] [--charset RANGES] [--extra-chars TEXT]\n"
    "  writes DIR/NAME.png and DIR/NAME.xml (font properties)\n"
    "  RANGES: codes and ranges, e.g. \"32-126,0xA0-0xFF,U+20AC\" (replaces the default:\n"
    "          printable ASCII, Latin-1, euro sign, quotes, dashes, ellipsis, bullet, TM)\n"
    "  TEXT:   UTF-8 characters added to the set\n";

bool WriteTextFile(const std::string& path, const std::string& text, std::string& error)
{
    // Binary mode keeps the line ends as they are in the text on every platform. If the file
    // cannot be opened the write is skipped and the test below reports it.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file)
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!file) {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

} // namespace

int RunFontGen(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const CToolMessages tool("ktfontgen", kUsage, out, err);
    CommandLine line;
    int answer = 0;
    // When Parse returns false the run ends here, and `answer` holds the exit code.
    if (!tool.Parse(args, {"--font", "--size", "--name", "--out-dir", "--padding", "--charset", "--extra-chars"},
                    false, line, answer))
        return answer;
    std::string error;
    for (const char* required : {"--font", "--size", "--name"}) {
        if (!line.Has(required))
            return tool.BadUsage(std::string("missing ") + required);
    }

    FontAtlasOptions options;
    if (!ParseInteger(line.Get("--size"), options.pixelSize) || options.pixelSize < 1 ||
        options.pixelSize > 255)
        return tool.BadUsage("--size must be a whole number of pixels from 1 to 255");
    // Without the option the text "1" goes through the same parsing and range test as a given
    // value.
    if (!ParseInteger(line.Get("--padding", "1"), options.padding) || options.padding < 0 ||
        options.padding > 64)
        return tool.BadUsage("--padding must be a whole number of pixels from 0 to 64");
    const std::string name = line.Get("--name");
    // The name is joined to the output folder further down, so a slash in it would lead the files
    // somewhere else.
    if (name.empty() || name.find('/') != std::string::npos)
        return tool.BadUsage("--name must be a file name without folders");
    if (line.Has("--charset")) {
        if (!AddCharacterRanges(line.Get("--charset"), options.codes, error))
            return tool.BadUsage(error);
    } else {
        options.codes = DefaultCharacterSet();
    }
    // Extra characters are added to whichever set was chosen above; they do not replace it.
    if (line.Has("--extra-chars") && !AddCharacters(line.Get("--extra-chars"), options.codes, error))
        return tool.BadUsage(error);
    // Needed even for the default set, as --extra-chars may repeat codes or add them out of order,
    // and BuildFontAtlas expects them sorted and without duplicates.
    SortCharacterSet(options.codes);

    const std::string fontPath = line.Get("--font");
    std::unique_ptr<FreeTypeFace> face = FreeTypeFace::Open(fontPath, error);
    if (!face)
        return tool.Fail(error);
    FontAtlas atlas;
    if (!BuildFontAtlas(*face, options, atlas, error))
        return tool.Fail(fontPath + ": " + error);
    // Missing glyphs only warn; the exit code stays 0 if the rest succeeds.
    for (const char16_t code : atlas.missing) {
        char text[64];
        std::snprintf(text, sizeof text, "warning: no glyph for U+%04X; left out", static_cast<unsigned>(code));
        err << "ktfontgen: " << fontPath << ": " << text << "\n";
    }

    const std::filesystem::path folder = line.Get("--out-dir", ".");
    std::error_code fsError;
    std::filesystem::create_directories(folder, fsError);
    // The error code is tested and not the return value, which is also false when the folder
    // already exists.
    if (fsError)
        return tool.Fail("cannot make folder '" + folder.string() + "': " + fsError.message());
    // The ending is appended rather than replaced, so a name with a dot such as "ui.small" keeps
    // all of it and gives "ui.small.png".
    const std::string picturePath = (folder / (name + ".png")).string();
    const std::string propertiesPath = (folder / (name + ".xml")).string();
    // Only the file name goes into the XML, which keeps the output the same whatever folder the
    // font was read from.
    const std::string source =
        std::filesystem::path(fontPath).filename().string() + " at " + std::to_string(options.pixelSize) + " pixels";
    // The picture goes first, and if it fails the properties file is not written. If the second
    // write fails, the new picture stays.
    if (!WritePng(picturePath, atlas.image, error) ||
        !WriteTextFile(propertiesPath, FontPropertiesXml(atlas, source), error))
        return tool.Fail(error);
    out << picturePath << ": " << atlas.image.Width() << "x" << atlas.image.Height() << ", "
        << atlas.glyphs.size() << " glyphs, " << atlas.pairs.size() << " kerning pairs\n";
    return 0;
}

} // namespace kt::tools
