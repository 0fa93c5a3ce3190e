/*
 * Draws pictures from recipe files in two passes. In the first, DrawPicture takes each recipe
 * through reading, parsing and painting and keeps the image in memory; in the second, WritePicture
 * makes the folders and saves each image in the format its recipe calls for. The second pass
 * starts only if the first had no failure. One FontCache serves the whole run, so recipes that use
 * the same font share one opened face.
 */
#include "tools/imagegen/ImageGenCommand.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "tools/common/CommandLine.h"
#include "tools/common/FreeTypeFace.h"
#include "tools/common/PngWriter.h"
#include "tools/imagegen/BmpWriter.h"
#include "tools/imagegen/JpegWriter.h"
#include "tools/imagegen/Painter.h"
#include "tools/imagegen/Recipe.h"
#include "tools/imagegen/TextPainter.h"

namespace kt::tools {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "usage: ktimagegen [--out-dir DIR] [--font-dir DIR] RECIPE...\n";
constexpr std::uintmax_t kMaxRecipeSize = 1 << 20;

// Fonts opened once per run, by resolved path.
class FontCache {
public:
    // Returns null and the reason if the font could not be opened. The cache keeps ownership, so
    // the pointer is good only as long as the cache lives.
    FreeTypeFace* Get(const std::string& path, std::string& error)
    {
        auto it = m_Faces.find(path);
        if (it == m_Faces.end()) {
            // A failed open is stored as well, so a second use of the same bad path repeats the
            // error without trying the file again.
            Entry entry;
            entry.face = FreeTypeFace::Open(path, entry.error);
            it = m_Faces.emplace(path, std::move(entry)).first;
        }
        error = it->second.error;
        return it->second.face.get();
    }

private:
    struct Entry {
        std::unique_ptr<FreeTypeFace> face;
        std::string error; // why the font could not be opened
    };
    // The key is the path text as given: two spellings of one file make two entries.
    std::map<std::string, Entry> m_Faces;
};

bool ReadRecipe(const std::string& path, std::string& text, std::string& error)
{
    std::error_code fsError;
    const std::uintmax_t size = fs::file_size(path, fsError);
    if (fsError) {
        error = "cannot read recipe '" + path + "': " + fsError.message();
        return false;
    }
    // Checked from the file size, before any of the content is loaded into memory.
    if (size > kMaxRecipeSize) {
        error = "recipe '" + path + "' is larger than 1 MiB";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    // An empty recipe inserts nothing and sets the fail bit on `bytes`, not on `file`. It
    // therefore passes the test below as empty text, and ParseRecipe has to judge it.
    bytes << file.rdbuf();
    if (!file) {
        error = "cannot read recipe '" + path + "'";
        return false;
    }
    text = bytes.str();
    return true;
}

fs::path Resolve(const fs::path& folder, const std::string& path)
{
    const fs::path p(path);
    return p.is_absolute() ? p : folder / p;
}

// Starts from the background colour and draws the shapes in recipe order, so later ones lie on
// top. Only text can fail, and its error starts with the recipe name and the shape's line, as in
// "menu.txt:12: ".
bool Paint(const Recipe& recipe, const std::string& recipeName, const fs::path& fontFolder,
           FontCache& fonts, RgbaImage& image, std::string& error)
{
    image = RgbaImage(recipe.width, recipe.height, recipe.background);
    for (const RecipeShape& s : recipe.shapes) {
        const float* v = s.values;
        // Cuts off the fraction for the painters that take whole pixels, so 2.9 becomes 2.
        // Ellipses, lines and text positions use the float values and keep it.
        auto i = [v](int n) { return static_cast<int>(v[n]); };
        switch (s.kind) {
        case ShapeKind::kRect: FillRect(image, i(0), i(1), i(2), i(3), s.colour); break;
        case ShapeKind::kFrame: FrameRect(image, i(0), i(1), i(2), i(3), i(4), s.colour); break;
        case ShapeKind::kEllipse: FillEllipse(image, v[0], v[1], v[2], v[3], s.colour); break;
        case ShapeKind::kLine: DrawLine(image, v[0], v[1], v[2], v[3], v[4], s.colour); break;
        case ShapeKind::kGradient:
            VerticalGradient(image, i(0), i(1), i(2), i(3), s.colour, s.colour2);
            break;
        case ShapeKind::kText: {
            std::string problem;
            FreeTypeFace* face = fonts.Get(Resolve(fontFolder, s.font).string(), problem);
            // `problem` is filled by whichever step failed, the font cache or the text drawing,
            // and one message covers both.
            if (!face || !DrawTextLine(image, *face, i(2), s.text, v[0], v[1], s.centred, s.colour, problem)) {
                error = recipeName + ":" + std::to_string(s.line) + ": " + problem;
                return false;
            }
            break;
        }
        }
    }
    return true;
}

// A recipe read, checked and drawn, not yet written.
struct SDrawnPicture {
    Recipe recipe;
    RgbaImage image;
    fs::path output;
};

// Fills `drawn` step by step and sets the output path last; after a failure its content is
// incomplete and must not be written.
bool DrawPicture(const std::string& recipePath, const fs::path& outFolder, const std::string& fontFolder,
                 FontCache& fonts, SDrawnPicture& drawn, std::string& error)
{
    std::string text;
    if (!ReadRecipe(recipePath, text, error) || !ParseRecipe(text, recipePath, drawn.recipe, error))
        return false;
    // Without --font-dir, relative font paths count from the recipe's own folder, so a recipe and
    // its fonts can be moved together. For a recipe named without a folder that is the working
    // directory.
    const fs::path fontBase = fontFolder.empty() ? fs::path(recipePath).parent_path() : fs::path(fontFolder);
    if (!Paint(drawn.recipe, recipePath, fontBase, fonts, drawn.image, error))
        return false;
    // An absolute output path in the recipe overrides --out-dir.
    drawn.output = Resolve(outFolder, drawn.recipe.output);
    return true;
}

bool WritePicture(const SDrawnPicture& drawn, std::string& error)
{
    const fs::path& output = drawn.output;
    std::error_code fsError;
    if (output.has_parent_path())
        fs::create_directories(output.parent_path(), fsError);
    // Also reached when the output has no parent folder; fsError is then still clear and the test
    // passes.
    if (fsError) {
        error = "cannot make folder '" + output.parent_path().string() + "': " + fsError.message();
        return false;
    }
    const std::string written = output.string();
    if (drawn.recipe.IsBmp())
        return WriteBmp(written, drawn.image, error);
    return drawn.recipe.IsJpeg() ? WriteJpeg(written, drawn.image, drawn.recipe.quality, error)
                                 : WritePng(written, drawn.image, error);
}

} // namespace

int RunImageGen(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const CToolMessages tool("ktimagegen", kUsage, out, err);
    CommandLine line;
    int answer = 0;
    if (!tool.Parse(args, {"--out-dir", "--font-dir"}, true, line, answer))
        return answer;
    if (line.arguments.empty())
        return tool.BadUsage("no recipe given");
    std::string error;
    FontCache fonts;
    const fs::path outFolder = line.Get("--out-dir", ".");
    // Every recipe is read, checked and drawn before any picture is written: a run that
    // fails leaves none of its pictures half made or out of step with the others.
    std::vector<SDrawnPicture> pictures(line.arguments.size());
    // The vector has one slot for each recipe, filled by index below. All images stay in memory
    // until the run ends, at four bytes a pixel: 4 MiB for one of 1024 by 1024.
    int result = 0;
    for (size_t i = 0; i < line.arguments.size(); ++i) {
        // A failure does not stop the loop, so one run reports the first problem of every recipe.
        if (!DrawPicture(line.arguments[i], outFolder, line.Get("--font-dir"), fonts, pictures[i], error)) {
            err << "ktimagegen: " << error << "\n";
            result = 1;
        }
        error.clear();
    }
    if (result != 0) {
        err << "ktimagegen: no picture written\n";
        return result;
    }
    // A failed write does not stop the others either. Each path that was written goes to `out`, so
    // after exit code 1 the list still tells which pictures are new.
    for (const SDrawnPicture& picture : pictures) {
        if (WritePicture(picture, error)) {
            out << picture.output.string() << "\n";
        } else {
            err << "ktimagegen: " << error << "\n";
            result = 1;
        }
        error.clear();
    }
    return result;
}

} // namespace kt::tools
