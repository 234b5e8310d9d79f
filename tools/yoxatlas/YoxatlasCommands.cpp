/*
 * Implements the yoxatlas commands. Pack gathers every decodable picture below a folder, gives
 * each a one-pixel free border, asks the pack planner for a square layout and copies the pixels
 * into one atlas. It then writes the atlas as a PNG and, beside it, an image set named after the
 * output plus ".set" that records each picture's rectangle. List prints a set's picture name and
 * rectangles. Split reads a picture and its ".set" file and writes each rectangle back out as its
 * own PNG. Every failure is reported on stderr through Error and returns 1; success returns 0.
 */
#include "YoxatlasCommands.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "common/YOXRect.h"
#include "graphics/CYOXImageSet.h"
#include "graphics/YOXAtlasPack.h"
#include "graphics/YOXImage.h"
#include "services/CFileSystem.h"
#include "services/CYOXAtomicFile.h"

namespace fs = std::filesystem;

namespace yoxatlas {
namespace {

// Inputs above this count get a progress line.
constexpr size_t kLargeInput = 200;

// Returns 1 so commands can report and fail in one step with return Error(...).
int Error(const std::string& text) {
    std::fprintf(stderr, "yoxatlas: %s\n", text.c_str());
    return 1;
}

void Note(const std::string& text) {
    std::fprintf(stderr, "yoxatlas: %s\n", text.c_str());
}

const char* const kHeuristicNames[] = {"short-side", "long-side", "area", "bottom-left", "contact"};
const char* const kOrderNames[] = {"longer side", "area", "perimeter"};

bool ReadWhole(const fs::path& path, std::vector<uint8_t>& out) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    // Files above 128 MiB (128 << 20 bytes), or whose size cannot be read, are refused before
    // opening.
    if (ec || size > (uint64_t{128} << 20)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    // A file that changed size between the size check and the read fails here.
    return out.size() == size;
}

bool WritePng(const fs::path& path, const uint32_t* pixels, int w, int h, int stride) {
    const std::vector<uint8_t> png = YOXEncodePNG(pixels, w, h, stride);
    if (png.empty()) return false;
    CYOXAtomicFile file(path.string());
    // The atomic file is committed only if it opened and the whole write succeeded; && stops at
    // the first failure.
    return file.IsOpen() && file.Write(png.data(), png.size()) && file.Commit();
}

// The image name the editor's texture merging gives a picture: its file name up to the
// first ".".
std::string ImageNameOf(const fs::path& file) {
    const std::string name = file.filename().string();
    // "icon.big.png" gives "icon"; a file name starting with "." gives an empty name, which
    // IsPlainName rejects.
    return name.substr(0, name.find('.'));
}

// A name usable as a file name inside one folder.
bool IsPlainName(const std::string& name) {
    // Rejects empty names, "." and "..", path separators and embedded NULs, so the name cannot
    // leave the folder.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

bool LoadSet(const fs::path& file, CYOXImageSet& set) {
    CFileSystem files(nullptr, fs::current_path().string());
    // The set path is made absolute and read through a file system rooted at the current
    // directory.
    return set.Load(fs::absolute(file).string().c_str(), &files);
}

struct Picture {
    std::string name;
    fs::path path;
    YOXImage image;
};

}  // namespace

// Accepts a heuristic's name or its index as a decimal string: "area" and "2" both give 2;
// anything else gives -1.
int HeuristicByName(const std::string& name) {
    for (int i = 0; i < PACK_HEURISTIC_COUNT; ++i)
        if (name == kHeuristicNames[i] || name == std::to_string(i)) return i;
    return -1;
}

int Pack(const std::string& out, const std::string& dir, const PackOptions& options) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return Error("'" + dir + "' is not a folder");
    const fs::path outPath = fs::absolute(out);
    // "atlas.png" gives "atlas.png.set", the same name Split looks for beside a picture.
    const fs::path setPath = outPath.string() + ".set";

    // Every picture below dir in name order (the output and its set excluded).
    std::vector<fs::path> files;
    fs::recursive_directory_iterator it(dir, fs::directory_options::none, ec);
    if (ec) return Error("cannot list '" + dir + "'");
    for (fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return Error("cannot list '" + dir + "'");
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        const fs::path p = fs::absolute(it->path());
        // Absolute paths are compared so an earlier output inside dir is not packed into the new
        // atlas.
        if (p == outPath || p == setPath) continue;
        files.push_back(it->path());
    }
    // Sorting makes the packing and any name-clash message independent of directory listing order.
    std::sort(files.begin(), files.end());
    if (files.size() > kLargeInput) Note("reading " + std::to_string(files.size()) + " files");

    std::vector<Picture> pictures;
    std::map<std::string, fs::path> byName;
    for (const fs::path& file : files) {
        std::vector<uint8_t> bytes;
        if (!ReadWhole(file, bytes)) return Error("cannot read '" + file.string() + "'");
        // Files of unknown format are skipped with a note; a recognised file that fails to decode
        // stops the command.
        if (YOXDetectImageFormat(bytes.data(), bytes.size()) == YOXImageFormat::Unknown) {
            Note("skipped '" + file.string() + "': not a picture");
            continue;
        }
        Picture pic;
        std::string why;
        if (!YOXDecodeImage(bytes.data(), bytes.size(), pic.image, &why))
            return Error("cannot decode '" + file.string() + "': " + why);
        pic.name = ImageNameOf(file);
        pic.path = file;
        if (!IsPlainName(pic.name))
            return Error("'" + file.string() + "' gives no usable image name");
        // "a.png" and "sub/a.jpg" both give "a", and the error names both files.
        auto [at, fresh] = byName.emplace(pic.name, file);
        if (!fresh)
            return Error("'" + file.string() + "' and '" + at->second.string() +
                         "' both give the image name '" + pic.name + "'");
        pictures.push_back(std::move(pic));
    }
    if (pictures.empty()) return Error("no pictures under '" + dir + "'");

    // One free pixel on every side of each picture.
    std::vector<YOXPackItem> items;
    for (const Picture& p : pictures)
        items.push_back({p.image.width + 2, p.image.height + 2});
    if (pictures.size() > kLargeInput)
        Note("packing " + std::to_string(pictures.size()) + " pictures" +
             (options.best ? " with every rule and order" : ""));
    // With best every heuristic and order is tried; otherwise the chosen heuristic is used with
    // longer-side order.
    const YOXPackPlan plan = options.best ? YOXPackSmallest(items, options.size, options.rotate)
                                          : YOXPackSquare(items, options.size, options.heuristic,
                                                          PACK_ORDER_LONGER_SIDE, options.rotate);
    if (!plan.ok)
        return Error("the pictures do not fit in " + std::to_string(options.size) + " x " +
                     std::to_string(options.size) + " (try a larger --size)");

    const int side = plan.side;
    // Zero-filled, so borders and unused space stay zero in the written PNG.
    std::vector<uint32_t> atlas(size_t(side) * side, 0);
    CYOXImageSet set;
    set.SetPicture(outPath.filename().string().c_str());
    int turned = 0;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const YOXImage& img = pictures[i].image;
        const YOXPackRect& r = plan.places[i];
        // The planner's rectangle is compared with the requested width to see whether it turned
        // the item.
        const bool turn = r.width != items[i].width;
        // +1 skips the free border pixel.
        const int x0 = r.x + 1, y0 = r.y + 1;
        for (int y = 0; y < img.height; ++y) {
            for (int x = 0; x < img.width; ++x) {
                // Turned a quarter clockwise: row y becomes column (height - 1 - y).
                const int ax = turn ? x0 + (img.height - 1 - y) : x0 + x;
                const int ay = turn ? y0 + x : y0 + y;
                atlas[size_t(ay) * side + ax] = img.pixels[size_t(y) * img.width + x];
            }
        }
        // The set records the rectangle as stored, with width and height swapped for turned
        // pictures.
        const int w = turn ? img.height : img.width, h = turn ? img.width : img.height;
        set.AddImage(pictures[i].name.c_str(), YOXRect(x0, x0 + w, y0, y0 + h));
        if (turn) {
            ++turned;
            Note("'" + pictures[i].name + "' is stored turned a quarter clockwise");
        }
    }
    // The atlas rows are contiguous, so the stride equals the side.
    if (!WritePng(outPath, atlas.data(), side, side, side))
        return Error("cannot write '" + out + "'");
    CFileSystem disk(nullptr, outPath.parent_path().string());
    if (!set.Save(setPath.string().c_str(), &disk))
        return Error("cannot write '" + setPath.string() + "'");
    // Occupancy prints as a percentage, and the names come from the heuristic and order the plan
    // reports using.
    std::printf("%s: %zu pictures in %d x %d, occupancy %.1f%% (%s, %s order%s)\n", out.c_str(),
                pictures.size(), side, side, plan.occupancy * 100.0,
                kHeuristicNames[plan.heuristic], kOrderNames[plan.order],
                turned ? (", " + std::to_string(turned) + " turned").c_str() : "");
    return 0;
}

int List(const std::string& setFile) {
    std::error_code ec;
    if (!fs::is_regular_file(setFile, ec)) return Error("cannot open '" + setFile + "'");
    CYOXImageSet set;
    if (!LoadSet(setFile, set)) return Error("'" + setFile + "' is not a readable image set");
    std::printf("picture %s\n", set.GetPicture());
    for (_Image* image : set.GetImageList()) {
        const YOXRect& r = image->rect;
        // Prints each image as name, left, top, width and height.
        std::printf("%s %d %d %d %d\n", image->name.c_str(), r.left, r.top, r.Width(), r.Height());
    }
    return 0;
}

int Split(const std::string& picture, const std::string& outDir) {
    std::vector<uint8_t> bytes;
    if (!ReadWhole(picture, bytes)) return Error("cannot read '" + picture + "'");
    YOXImage img;
    std::string why;
    if (!YOXDecodeImage(bytes.data(), bytes.size(), img, &why))
        return Error("cannot decode '" + picture + "': " + why);
    const std::string setFile = picture + ".set";
    std::error_code ec;
    if (!fs::is_regular_file(setFile, ec)) return Error("cannot open '" + setFile + "'");
    CYOXImageSet set;
    if (!LoadSet(setFile, set)) return Error("'" + setFile + "' is not a readable image set");
    // Errors from create_directories are ignored; is_directory below decides.
    fs::create_directories(outDir, ec);
    if (!fs::is_directory(outDir, ec)) return Error("cannot make the folder '" + outDir + "'");
    const YOXRect bounds(0, img.width, 0, img.height);
    int failed = 0;
    std::string firstProblem;
    for (_Image* image : set.GetImageList()) {
        const std::string name = image->name;
        YOXRect r = image->rect;
        // Normalize makes a rectangle with swapped edges usable before the bounds check.
        r.Normalize();
        std::string problem;
        if (!IsPlainName(name))
            problem = "image name '" + name + "' cannot be a file name";
        else if (r.Width() <= 0 || r.Height() <= 0 || !bounds.IsIncludeRect(r))
            problem = "image '" + name + "' lies outside the picture";
        else if (!WritePng(fs::path(outDir) / (name + ".png"),
                           img.pixels.data() + size_t(r.top) * img.width + r.left, r.Width(),
                           r.Height(), img.width))
            problem = "cannot write '" + name + ".png'";
        // Every image is attempted; failures are counted and only the first message is kept.
        if (!problem.empty() && failed++ == 0) firstProblem = problem;
    }
    if (failed)
        return Error(firstProblem + (failed > 1 ? " (and " + std::to_string(failed - 1) +
                                                      " more images not written)"
                                                : ""));
    // The count printed is the set's image count.
    std::printf("%d images written to %s\n", set.GetImageCount(), outDir.c_str());
    return 0;
}

}  // namespace yoxatlas
