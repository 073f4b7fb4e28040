/*
 * Turns a BMFont XML description into a font object, then measures and draws text with it.
 * TBMFont::Load passes the open stream to ParseFont, which hands each top-level element to its
 * reader and then builds the look-up tables that measuring and drawing rely on. The "common"
 * element has to come before "pages" and "chars", because both are checked against the page count
 * it sets. The free text functions work on one shared current font, and their measurements ignore
 * the drawing scale. LoadImage2 supplies the page pictures.
 */
#include "framework/text/bmfont.h"

#include "framework/resources/archive.h"
#include "framework/text/log.h"
#include "framework/resources/res_manager.h"
#include "framework/resources/masked_image.h"
#include "framework/core/string_fields.h"
#include "framework/text/xml.h"
#include "platform/files.h"
#include "platform/pixmap.h"
#include "platform/system.h"
#include "platform/text_stream.h"

// Shares ownership, so this font stays alive after its resource record is unloaded, until another
// font or null is set.
TBMFontPtr gCurrentBMFont;

namespace {

// Both ids as 32-bit patterns side by side; built unsigned, so a negative id
// from a damaged file makes a key like any other.
uint64_t PairKey(int first, int second) {
    // Widening a negative second id directly would set the upper 32 bits and overwrite the first
    // id. The order counts: (65, 86) and (86, 65) give different keys.
    return (uint64_t{static_cast<uint32_t>(first)} << 32) | static_cast<uint32_t>(second);
}

// Bounds a description must keep; anything beyond them is refused rather
// than allocated or indexed.
const int kMaxPages = 256;
const int kMaxChars = 1 << 16;
const int kMaxKernings = 1 << 18;
const int kMaxGlyphSide = 4096;

void FontLog(const std::string& path, const std::string& text) {
    LogWrite("Font " + path + ": " + text, LOG_ERROR);
}

// A page file must stay inside the font's folder: a relative path without
// ".." steps.
bool SafePageName(const std::string& file) {
    if (file.empty() || file[0] == '/' || file.find('\\') != std::string::npos) return false;
    size_t start = 0;
    // Checks one path step per round. "a/../b.png" is refused at its second step, while "..b.png"
    // is a single longer step and passes. After the last step, end + 1 moves start past the size
    // and ends the loop.
    while (start <= file.size()) {
        size_t end = file.find('/', start);
        if (end == std::string::npos) end = file.size();
        if (file.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

void ReadInfo(TBMFont& font, const nxXMLnodePtr& node) {
    font.Name = XMLGetAttr(node, "face", "");
    font.StretchHeight = XMLGetAttrInt(node, "stretchh", 0);
    std::string spacing = XMLGetAttr(node, "spacing", "");
    size_t comma = spacing.find(',');
    // Without a comma, substr takes the whole text, so "2" gives a horizontal spacing of 2 and a
    // vertical one of 0.
    font.Spacing[0] = StringToInt(spacing.substr(0, comma));
    font.Spacing[1] = comma == std::string::npos ? 0 : StringToInt(spacing.substr(comma + 1));
    std::string padding = XMLGetAttr(node, "padding", "");
    for (int i = 0; i < 4; ++i) font.Padding[i] = StringToInt(FieldOf(i + 1, padding, ","));
}

bool ReadCommon(TBMFont& font, const nxXMLnodePtr& node) {
    font.PageWidth = XMLGetAttrInt(node, "scalew", 0);
    font.PageHeight = XMLGetAttrInt(node, "scaleh", 0);
    font.Height = XMLGetAttrInt(node, "lineheight", 0);
    int pages = XMLGetAttrInt(node, "pages", 0);
    if (pages < 0 || pages > kMaxPages) {
        FontLog(font.Path, "page count " + std::to_string(pages) + " out of range");
        return false;
    }
    font.PageCount = pages;
    // Null slots for all pages come first, so ReadPages can store by id in whatever order the
    // entries arrive.
    font.Pages.assign(static_cast<size_t>(pages), nullptr);
    return true;
}

void ReadPages(TBMFont& font, const nxXMLnodePtr& node) {
    std::string dir = ExtractDir(font.Path);
    for (nxXMLnodePtr page = node->firstchild; page; page = XMLNextNode(page)) {
        int id = XMLGetAttrInt(page, "id", 0);
        std::string file = XMLGetAttr(page, "file", "");
        if (id < 0 || id >= font.PageCount) {
            FontLog(font.Path, "page id " + std::to_string(id) + " outside the " +
                                   std::to_string(font.PageCount) + " pages, ignored");
            continue;
        }
        if (!SafePageName(file)) {
            FontLog(font.Path, "page file \"" + file + "\" refused");
            continue;
        }
        TImagePtr img = LoadImage2(dir.empty() ? file : dir + "/" + file, FILTEREDIMAGE | MIPMAPPEDIMAGE);
        // A failed picture leaves null here without rejecting the font: its glyphs still measure
        // and advance the pen. When an id occurs twice, the later entry wins.
        font.Pages[static_cast<size_t>(id)] = img;
        if (img) {
            // The image's own size replaces scalew and scaleh, since LoadImage2 may have enlarged
            // the picture. With several pages, the last one loaded decides.
            font.PageWidth = img->width;
            font.PageHeight = img->height;
        }
    }
}

// Reads a counted list (the glyphs, the kerning pairs) into `slots`, one slot
// per entry in file order, each made by read(entry) (null: the entry is
// left out). `what` names the list's entries in the log ("glyph", "kerning"
// and "glyphs", "kerning pairs"). False when the count is out of range.
template <class T, class F>
bool ReadCountedList(TBMFont& font, const nxXMLnodePtr& node, int limit, const char* what, const char* whats,
                     int& count, std::vector<std::shared_ptr<T>>& slots, F read) {
    const int n = XMLGetAttrInt(node, "count", 0);
    if (n < 0 || n > limit) {
        FontLog(font.Path, std::string(what) + " count " + std::to_string(n) + " out of range");
        return false;
    }
    // The count is kept even when fewer entries follow; the slots left over stay null and
    // RebuildIndex skips them.
    count = n;
    slots.assign(static_cast<size_t>(n), nullptr);
    int slot = 0;
    // The slot also advances past an entry that read() turned down, so slot numbers match
    // positions in the file. With a count of 2 and three entries, the third stops the loop.
    for (nxXMLnodePtr e = node->firstchild; e; e = XMLNextNode(e), ++slot) {
        if (slot >= n) {
            FontLog(font.Path, std::string("more ") + whats + " than the count of " + std::to_string(n) +
                                   ", rest ignored");
            break;
        }
        slots[static_cast<size_t>(slot)] = read(e);
    }
    return true;
}

bool ReadChars(TBMFont& font, const nxXMLnodePtr& node) {
    return ReadCountedList(font, node, kMaxChars, "glyph", "glyphs", font.CharCount, font.Chars,
                           [&font](const nxXMLnodePtr& e) -> TBMCharPtr {
        auto c = std::make_shared<TBMChar>();
        c->id = XMLGetAttrInt(e, "id", 0);
        c->x = XMLGetAttrInt(e, "x", 0);
        c->y = XMLGetAttrInt(e, "y", 0);
        c->width = XMLGetAttrInt(e, "width", 0);
        c->height = XMLGetAttrInt(e, "height", 0);
        c->xoffset = XMLGetAttrInt(e, "xoffset", 0);
        c->yoffset = XMLGetAttrInt(e, "yoffset", 0);
        c->xadvance = XMLGetAttrInt(e, "xadvance", 0);
        c->page = XMLGetAttrInt(e, "page", 0);
        c->chnl = XMLGetAttrInt(e, "chnl", 0);
        bool sizeOk = c->x >= 0 && c->y >= 0 && c->width >= 0 && c->height >= 0 &&
                      c->width <= kMaxGlyphSide && c->height <= kMaxGlyphSide;
        // PageCount is still 0 before a "common" element is read, and then each glyph is turned
        // down here. Only the id range is tested, so a page whose picture failed still counts.
        bool pageOk = c->page >= 0 && c->page < font.PageCount;
        if (!sizeOk || !pageOk) {
            FontLog(font.Path, "glyph " + std::to_string(c->id) +
                                   (pageOk ? " has a rectangle out of range" : " names a missing page") +
                                   ", ignored");
            return nullptr;
        }
        return c;
    });
}

bool ReadKernings(TBMFont& font, const nxXMLnodePtr& node) {
    return ReadCountedList(font, node, kMaxKernings, "kerning", "kerning pairs", font.KerningCount, font.Kernings,
                           [](const nxXMLnodePtr& e) {
        return TKerning::Create(XMLGetAttrInt(e, "first", 0), XMLGetAttrInt(e, "second", 0),
                                XMLGetAttrInt(e, "amount", 0));
    });
}

// The font of an open description; `path` names it, and its folder holds the pages.
TBMFontPtr ParseFont(TStream& stream, const std::string& path) {
    nxXMLnodePtr root;
    try {
        root = XMLLoad(stream);
    } catch (const TStreamError&) {
        root = nullptr;
    }
    if (!root) {
        FontLog(path, "no font description in the file");
        return nullptr;
    }
    auto font = std::make_shared<TBMFont>();
    font->Path = path;
    for (nxXMLnodePtr node = root->firstchild; node; node = XMLNextNode(node)) {
        std::string tag = LowerCase(node->Tag);
        bool ok = true;
        if (tag == "info") ReadInfo(*font, node);
        else if (tag == "common") ok = ReadCommon(*font, node);
        else if (tag == "pages") ReadPages(*font, node);
        else if (tag == "chars") ok = ReadChars(*font, node);
        else if (tag == "kernings") ok = ReadKernings(*font, node);
        // A page, character or kerning count out of range gives up the whole font, whereas a bad
        // page or glyph entry is only logged and left out. Unknown elements are skipped.
        if (!ok) return nullptr;
    }
    // Has to follow the loop, when Chars and Kernings are complete; without the tables FindChar
    // finds nothing and text measures 0.
    font->RebuildIndex();
    return font;
}

}  // namespace

TBMFontPtr TBMFont::Load(const std::string& path) {
    TStreamPtr s = OpenResourceStream(path);
    if (!s) {
        Notify("Font not found: " + path);
        return nullptr;
    }
    TBMFontPtr font = ParseFont(*s, path);
    CloseStream(s);
    // On failure the previous current font stays in place, unlike in LoadBMFontAndSet.
    if (font) SetBMFont(font);
    return font;
}

// The table shares its glyphs with Chars, so a changed xadvance shows at once. A changed glyph id
// or kerning amount needs another call, because those are copied.
void TBMFont::RebuildIndex() {
    charIndex_.clear();
    kerningIndex_.clear();
    for (const auto& c : Chars)
        if (c) charIndex_.emplace(c->id, c);  // emplace keeps the first in file order
    for (const auto& k : Kernings)
        if (k) kerningIndex_.emplace(PairKey(k->first, k->second), k->amount);
}

TBMCharPtr TBMFont::FindChar(int code) const {
    auto it = charIndex_.find(code);
    return it == charIndex_.end() ? nullptr : it->second;
}

TBMCharPtr TBMFont::FindChar(const std::string& ch) const {
    if (ch.empty()) return nullptr;
    size_t pos = 0;
    return FindChar(NextCodePoint(ch, pos));
}

int TBMFont::GetKerning(const TBMCharPtr& a, const TBMCharPtr& b) const {
    if (!a || !b || kerningIndex_.empty()) return 0;
    auto it = kerningIndex_.find(PairKey(a->id, b->id));
    return it == kerningIndex_.end() ? 0 : it->second;
}

int TBMFont::StringWidth(const std::string& s) const {
    int w = 0;
    size_t pos = 0;
    while (pos < s.size()) {
        // A character without a glyph adds nothing. With 1 of padding on each side, advances of 10
        // and 12 measure 12 + 14 = 26.
        if (auto c = FindChar(NextCodePoint(s, pos))) w += c->xadvance + Padding[1] + Padding[3];
    }
    return w;
}

double TBMFont::StringHeight(const std::string& s) const {
    double sum = 0;
    int n = 0;
    size_t pos = 0;
    while (pos < s.size()) {
        if (auto c = FindChar(NextCodePoint(s, pos))) {
            sum += c->height + Padding[0] + Padding[2];
            ++n;
        }
    }
    // Heights of 20 and 31 with 2 of padding above and below give (24 + 35) / 2 = 29.5.
    return n ? sum / n : 0.0;
}

void TBMFont::DrawText(const std::string& s, float x, float y, int centre, int alignRight) const {
    float sx = 1, sy = 1;
    GetScale(sx, sy);
    // The halving is done in whole units before scaling: a width of 25 at scale 2 moves x left by
    // 24. If both flags are set, both shifts apply.
    if (centre) x -= static_cast<float>(StringWidth(s) / 2) * sx;
    if (alignRight) x -= static_cast<float>(StringWidth(s)) * sx;
    if (s.empty()) return;

    std::vector<int> codes = Utf8ToCodePoints(s);
    TBMCharPtr next = FindChar(codes[0]);
    for (size_t i = 0; i < codes.size(); ++i) {
        TBMCharPtr c = next;
        // Looking one glyph ahead supplies the kerning partner and saves a second search. If the
        // following character has no glyph, next is null and no kerning is applied across the gap.
        next = i + 1 < codes.size() ? FindChar(codes[i + 1]) : nullptr;
        if (!c) continue;
        if (c->page >= 0 && c->page < static_cast<int>(Pages.size()) && Pages[c->page]) {
            DrawSubImageRect(Pages[c->page], x + (Padding[3] + c->xoffset) * sx,
                             y + (Padding[0] + c->yoffset) * sy, static_cast<float>(c->width),
                             static_cast<float>(c->height), static_cast<float>(c->x),
                             static_cast<float>(c->y), static_cast<float>(c->width),
                             static_cast<float>(c->height), 0, 0, 0);
        }
        int k = next ? GetKerning(c, next) : 0;
        // The pen moves even when the page is null, so the layout holds. An advance of 10, padding
        // of 1 on each side and kerning of -2 at scale 2 give 20.
        x += (c->xadvance + Padding[3] + Padding[1] + k) * sx;
    }
}

void SetBMFont(const TBMFontPtr& font) { gCurrentBMFont = font; }

TBMFontPtr LoadBMFontAndSet(const std::string& path) {
    TBMFontPtr font = TBMFont::Load(path);
    // Matters when loading failed: null becomes the current font, and the free text functions then
    // draw nothing.
    SetBMFont(font);
    return font;
}

void BMDrawText(const std::string& text, float x, float y, int centre, int alignRight) {
    if (gCurrentBMFont) gCurrentBMFont->DrawText(text, x, y, centre, alignRight);
}

int BMTextWidth(const std::string& text) {
    return gCurrentBMFont ? gCurrentBMFont->StringWidth(text) : 0;
}

std::string BMTextCut(const std::string& text, int width) {
    if (!gCurrentBMFont || BMTextWidth(text) <= width) return text;
    std::vector<size_t> ends;  // the byte after each character
    for (size_t pos = 0; pos < text.size();) {
        NextCodePoint(text, pos);
        ends.push_back(pos);
    }
    // The longest part that fits, by halving: `fits` characters do, `fails` do not.
    size_t fits = 0, fails = ends.size();
    // Halving relies on a longer part never measuring less, which holds while advance plus side
    // padding is not negative. For five characters of 10 each and a width of 34, 2 fits, 3 fits
    // and 4 fails, so three are kept.
    while (fails - fits > 1) {
        const size_t mid = (fits + fails) / 2;
        if (BMTextWidth(text.substr(0, ends[mid - 1])) <= width) fits = mid;
        else fails = mid;
    }
    // fits is 0 when even the first character is too wide, and ends[fits - 1] would then be out of
    // range.
    return fits ? text.substr(0, ends[fits - 1]) : std::string();
}

int BMFontHeight() {
    if (!gCurrentBMFont) return 0;
    return gCurrentBMFont->Height + gCurrentBMFont->Padding[0] + gCurrentBMFont->Padding[2];
}

int BMTextHeight(const std::string& text) {
    return gCurrentBMFont ? static_cast<int>(gCurrentBMFont->StringHeight(text)) : 0;
}

namespace {

// The smallest result is 2; 300 gives 512 and 512 stays. The cap stops the shift before it
// overflows an int.
int NextPowerOfTwo(int v) {
    int p = 2;
    while (p < v && p < (1 << 30)) p <<= 1;
    return p;
}

// 64 & 63 is 0, but 96 & 95 leaves 64. Zero would pass the mask alone, hence the first test.
bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// Font pages from this size up are decoded as the font loads.
constexpr int64_t kDecodedNowPixels = 512 * 512;

}  // namespace

TImagePtr LoadImage2(const std::string& path, int flags) {
    // A page of power-of-two sides is used as it is: decoded when first
    // drawn, then held in its texture only. A large page is decoded now,
    // while the game loads: decoding it takes longer than a frame may stall
    // (the score font's page first shows in the middle of a level), and its
    // pixels still go once it is in its texture.
    int w = 0, h = 0;
    bool sized = false;
    if (TStreamPtr probe = OpenResourceStream(path)) {
        sized = ProbePictureSize(*probe, w, h);
        CloseStream(probe);
    }
    if (sized && IsPowerOfTwo(w) && IsPowerOfTwo(h)) {
        // The path is captured by copy because decoding may run after this call has returned.
        TImagePtr img = DeferredImage(w, h, flags, [path] { return LoadResourcePixmap(path); });
        // The product is taken in 64 bits so large sides cannot overflow. A 512 by 512 page
        // reaches the limit, a 256 by 512 one waits.
        if (img && int64_t{w} * h >= kDecodedNowPixels) img->frames[0]->FillForUpload();
        return img;
    }
    TPixmapPtr pix;
    if (TStreamPtr s = OpenResourceStream(path)) {
        try {
            pix = LoadPixmap(*s);
        } catch (const TStreamError&) {
            pix = nullptr;
        }
        CloseStream(s);
    }
    if (!pix) {
        Notify("LoadImage2 failed");
        return nullptr;
    }
    // Catches a picture whose size the probe could not tell but which decoded fully.
    if (IsPowerOfTwo(pix->Width()) && IsPowerOfTwo(pix->Height())) return LoadImage(pix, flags);

    TImagePtr img = CreateImage(NextPowerOfTwo(pix->Width()), NextPowerOfTwo(pix->Height()), 1, flags);
    if (!img) {
        Notify("LoadImage2 failed");
        return nullptr;
    }
    TPixmapPtr dst = LockImage(img, 0);
    if (dst) {
        // Transparent outside the picture, so filtering at glyph edges blends to nothing.
        for (int y = 0; y < dst->Height(); ++y) {
            uint32_t* row = dst->Row(y);
            for (int x = 0; x < dst->Width(); ++x) row[x] = 0;
        }
        // Pixels keep their coordinates, so the glyph rectangles of the description fit the
        // enlarged page unchanged.
        for (int y = 0; y < pix->Height(); ++y) {
            const uint32_t* src = pix->Row(y);
            uint32_t* row = dst->Row(y);
            for (int x = 0; x < pix->Width(); ++x) row[x] = src[x];
        }
        dst->Touch();
    }
    UnlockImage(img, 0);
    return img;
}

// "bmfont" records of the resource index load their description through here.
void InstallBMFontLoader() {
    // Loading such a record also changes the current font, and a failed load clears it. The object
    // is stored as a TBMFont, the type GetBMFont has to ask for.
    SetResLoader("bmfont", [](TRes& res) -> TResObject { return TResObject(LoadBMFontAndSet(res.FileName)); });
}

void ResetBMFontGlobals() { gCurrentBMFont = nullptr; }
