// yoxfont: makes a bitmap font (".fnt" and its PNG image) from a TrueType face with the
// engine's font generator, the one the editor's font tool uses.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/YOXDebug.h"
#include "graphics/YOXFontGenerator.h"

namespace {

// Printed to standard output for -h/--help; argument errors only point to it.
constexpr const char* kUsage =
    "usage: yoxfont [options] FACE SIZE OUT.fnt\n"
    "\n"
    "Makes a bitmap font of the TrueType/OpenType face FACE (a file, or with --system a\n"
    "face name looked up through fontconfig) at SIZE pixels (1 to 400): OUT.fnt and its\n"
    "image OUT.png. Characters the face lacks are left out.\n"
    "\n"
    "characters (combined; without any: --range 31-127):\n"
    "  --range A-B           the codes A to B (decimal or 0x hexadecimal); may repeat\n"
    "  --chars TEXT          the characters of TEXT (UTF-8)\n"
    "  --chars-file FILE     the characters of a UTF-8 text file\n"
    "  --hanzi N             the first N of the 3,755 common Chinese characters of GB2312\n"
    "                        level 1 (in pinyin order: 3755 takes all of them)\n"
    "texture:\n"
    "  --texture WxH         the texture size to start from (default 512x512); it doubles\n"
    "                        until every glyph fits, up to 4096x4096\n"
    "  --fixed               keep the texture size; fail when the glyphs do not fit\n"
    "  --image FILE          the image file (default: OUT.fnt with \".png\" for \".fnt\")\n"
    "  --texture-name NAME   the image name the font records (default: the image's file\n"
    "                        name; the engine finds it relative to its resource root)\n"
    "font file fields:\n"
    "  --face-name NAME      the face name recorded (default: the face's family name)\n"
    "  --font-file NAME      the font file name recorded (\"ios:\")\n"
    "  --bold                bold flag (with --system: the bold face is looked up)\n"
    "  --frame               HasFrame flag\n"
    "  --use-system-font     use-system-font flag\n"
    "other:\n"
    "  --system              FACE is a face name, not a file\n"
    "  -v, --verbose         progress and a summary on standard error (progress is shown\n"
    "                        anyway when standard error is a terminal)\n"
    "  -h, --help            show this text\n"
    "\n"
    "Exit status: 0 done, 1 failure, 2 bad arguments.\n";

// Status 2 marks wrong arguments; Failure below gives status 1 for unreadable files and failed
// generation or saving.
int BadArguments(const std::string& text) {
    std::fprintf(stderr, "yoxfont: %s (try 'yoxfont --help')\n", text.c_str());
    return 2;
}

int Failure(const std::string& text) {
    std::fprintf(stderr, "yoxfont: %s\n", text.c_str());
    return 1;
}

// Base 0 lets strtol read decimal, "0x" hexadecimal and a leading 0 as octal: "0x41" gives 65, and
// "010" gives 8. An empty text is refused first because strtol would stop at the terminator and
// yield 0. Trailing characters or a value outside lo..hi fail without touching out.
bool ParseNumber(const std::string& text, long lo, long hi, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 0);
    if (*end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

// The dash search starts at index 1 so a leading '-' is not the separator. "0x20-0x7E" gives 32
// and 126. "65-64" fails because b < a. "65-65" is a single code.
bool ParseRange(const std::string& text, uint32_t& first, uint32_t& last) {
    const size_t dash = text.find('-', 1);
    if (dash == std::string::npos) return false;
    long a = 0, b = 0;
    if (!ParseNumber(text.substr(0, dash), 0, 0xFFFF, a) ||
        !ParseNumber(text.substr(dash + 1), 0, 0xFFFF, b) || b < a)
        return false;
    first = static_cast<uint32_t>(a);
    last = static_cast<uint32_t>(b);
    return true;
}

// Splits at the first 'x', so "512x256" gives 512 by 256. A hexadecimal width such as "0x200x100"
// fails because its "0x" holds the first 'x'.
bool ParseSize(const std::string& text, int& w, int& h) {
    const size_t x = text.find('x');
    long a = 0, b = 0;
    if (x == std::string::npos || !ParseNumber(text.substr(0, x), 1, 4096, a) ||
        !ParseNumber(text.substr(x + 1), 1, 4096, b))
        return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Engine debug text is dropped so only the tool's own lines reach standard error.
    yox::SetDebugSink([](std::string_view) {});
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return BadArguments("missing arguments");
    YOXFontGenOptions options;
    std::vector<std::string> positional;
    std::string image;
    bool system = false, verbose = false, anySet = false;
    std::vector<uint32_t> codes;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves the next argument into out and steps i past it, so a value is never read again as
        // an option or positional; false when the option is last.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "-h" || a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "-v" || a == "--verbose") {
            verbose = true;
        } else if (a == "--system") {
            system = true;
        } else if (a == "--bold") {
            options.bold = true;
        } else if (a == "--frame") {
            options.hasFrame = true;
        } else if (a == "--use-system-font") {
            options.useSystemFont = true;
        } else if (a == "--fixed") {
            options.growTexture = false;
        } else if (a == "--range") {
            uint32_t first = 0, last = 0;
            if (!value(v) || !ParseRange(v, first, last))
                return BadArguments("--range takes A-B with 0 <= A <= B <= 0xFFFF");
            // Each character option merges into the one codes list. anySet records that one was
            // given, so the default range is used only when none appeared.
            YOXMergeCodes(codes, YOXCodeRange(first, last));
            anySet = true;
        } else if (a == "--chars") {
            if (!value(v) || !YOXCodesOfUtf8(v, codes))
                return BadArguments("--chars takes a UTF-8 text");
            anySet = true;
        } else if (a == "--chars-file") {
            if (!value(v)) return BadArguments("--chars-file takes a file");
            std::ifstream in(v, std::ios::binary);
            // A file that cannot be read or is not UTF-8 is a failure (status 1), while bad
            // --chars text is an argument error (status 2).
            if (!in) return Failure("cannot read '" + v + "'");
            // Reads the whole file in binary so its bytes reach the UTF-8 decoder unchanged.
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            if (!YOXCodesOfUtf8(text, codes)) return Failure("'" + v + "' is not UTF-8 text");
            anySet = true;
        } else if (a == "--hanzi") {
            long n = 0;
            if (!value(v) || !ParseNumber(v, 1, 3755, n))
                return BadArguments("--hanzi takes a number from 1 to 3755");
            YOXMergeCodes(codes, YOXCommonHanzi(static_cast<int>(n)));
            anySet = true;
        } else if (a == "--texture") {
            if (!value(v) || !ParseSize(v, options.textureWidth, options.textureHeight))
                return BadArguments("--texture takes WxH, each from 1 to 4096");
        } else if (a == "--image") {
            // An empty value is refused because an empty image later means "derive it from
            // OUT.fnt".
            if (!value(image) || image.empty()) return BadArguments("--image takes a file");
        } else if (a == "--texture-name") {
            if (!value(options.textureName)) return BadArguments("--texture-name takes a name");
        } else if (a == "--face-name") {
            if (!value(options.faceName)) return BadArguments("--face-name takes a name");
        } else if (a == "--font-file") {
            if (!value(options.fontFile)) return BadArguments("--font-file takes a name");
        } else if (a.size() > 1 && a[0] == '-') {
            return BadArguments("unknown option '" + a + "'");
        } else {
            positional.push_back(a);
        }
    }
    // Counts only arguments that are neither options nor option values: "yoxfont --bold face.ttf
    // 24" reports 2.
    if (positional.size() != 3)
        return BadArguments("expected FACE SIZE OUT.fnt, got " + std::to_string(positional.size()) +
                            " arguments");
    long size = 0;
    // SIZE also uses base 0, so "0x18" means 24.
    if (!ParseNumber(positional[1], 1, 400, size))
        return BadArguments("SIZE must be a number from 1 to 400, not '" + positional[1] + "'");
    options.size = static_cast<int>(size);
    // With --system, FACE is a name and is not looked for on disk; it becomes faceName unless
    // --face-name gave one. Otherwise FACE must be an existing regular file, and the error_code
    // form keeps the check from throwing.
    if (system) {
        if (options.faceName.empty()) options.faceName = positional[0];
    } else {
        options.faceFile = positional[0];
        std::error_code ec;
        if (!std::filesystem::is_regular_file(options.faceFile, ec))
            return Failure("no face file '" + options.faceFile + "'");
    }
    // The default 31..127 is inclusive, 97 codes. A chosen set that ends up empty, such as --chars
    // "", is an argument error.
    if (!anySet) codes = YOXCodeRange(31, 127);
    if (codes.empty()) return BadArguments("the character set is empty");
    options.codes = std::move(codes);
    const std::string out = positional[2];
    // "fonts/big.fnt" gives "fonts/big.png"; a name with no extension gets ".png" appended.
    if (image.empty()) image = std::filesystem::path(out).replace_extension(".png").string();
    // Both paths are made absolute against the current folder, so OUT and --image naming one file,
    // written relative or absolute, stop before anything is written.
    if (std::filesystem::absolute(image) == std::filesystem::absolute(out))
        return BadArguments("the image and the font file are the same file");

    // Progress shows with -v, and also whenever standard error is a terminal.
    const bool showProgress = verbose || isatty(STDERR_FILENO);
    YOXFontGenProgress progress;
    if (showProgress) {
        // A terminal gets one line rewritten; a log gets a line every quarter.
        progress = [tty = isatty(STDERR_FILENO) != 0, quarter = 0](int done, int total) mutable {
            if (tty) {
                // '\r' rewinds to the start of the line so each count overwrites the last; the
                // newline comes only when done reaches total.
                std::fprintf(stderr, "\ryoxfont: %d/%d glyphs%s", done, total,
                             done == total ? "\n" : "");
            } else if (done * 4 >= quarter * total) {
                std::fprintf(stderr, "yoxfont: %d/%d glyphs\n", done, total);
                quarter = done * 4 / total + 1;
            }
            return true;
        };
    }
    const YOXFontGenResult result = YOXGenerateBitmapFont(options, progress);
    if (!result.ok) {
        // A failure mid-generation on a terminal leaves the progress line open, so it is ended
        // before the error line.
        if (showProgress && isatty(STDERR_FILENO)) std::fputc('\n', stderr);
        return Failure(result.error);
    }
    std::string error;
    // Writes both the .fnt file and the image; the saver's error text is reported as it is.
    if (!YOXSaveBitmapFont(options, result, out, image, &error)) return Failure(error);
    if (verbose) {
        std::fprintf(stderr, "yoxfont: %s (%s) %d px: %zu glyphs, %zu missing, %dx%d -> %s, %s\n",
                     result.faceName.c_str(), result.faceFile.c_str(), options.size,
                     result.glyphs.size(), result.missing.size(), result.width, result.height,
                     out.c_str(), image.c_str());
    }
    return 0;
}
