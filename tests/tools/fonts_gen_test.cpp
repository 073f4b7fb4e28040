// The generated bitmap fonts: every FONT_ id the game binds has a BMFont
// description whose counts, page ids and glyph rectangles agree with its PNG
// pages, in the element order the font loader needs.
#include <png.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "framework/text/bmfont.h"
#include "support/program_folder.h"
#include "support/test_env.h"

namespace {

namespace fs = std::filesystem;

std::string FontDir() { return std::string(LUMO_GAME_DIR) + "/data/fonts"; }

// The fonts the start-up binds to handles (group "Init").
const char* const kFontIds[] = {
    "FONT_02",         "FONT_BLOCK_SCORES", "FONT_BUILD_01",     "FONT_BUILD_02",        "FONT_COMIC",
    "FONT_COMICS",     "FONT_COMPLETE_SCORES", "FONT_HELP",      "FONT_HI",              "FONT_HIGH_SCORES",
    "FONT_LEVEL_SELECT", "FONT_POPUP",      "FONT_SCORES",       "FONT_USERLIST",        "FONT_VILLAGE_SCORES",
};

struct TElement {
    std::string tag;
    std::map<std::string, std::string> attrs;
};

// A small reader for the generated descriptions: every element, in order,
// with its attributes; fails on anything outside the dialect the game reads
// (double-quoted values, no blanks around "=", ASCII only).
bool ReadElements(const std::string& text, std::vector<TElement>& out, std::string& error) {
    // The whole text is scanned before any parsing, so a byte of 128 or more fails the read
    // wherever it stands, and out has gained nothing by then.
    for (unsigned char c : text)
        if (c >= 128) {
            error = "non-ASCII byte";
            return false;
        }
    size_t p = 0;
    while ((p = text.find('<', p)) != std::string::npos) {
        ++p;
        // p already stands past the '<', so skipping a declaration, closing tag or comment moves
        // the search on to the next '<' instead of finding the same one again.
        if (p < text.size() && (text[p] == '?' || text[p] == '/' || text[p] == '!')) continue;
        size_t end = text.find('>', p);
        if (end == std::string::npos) {
            error = "unterminated element";
            return false;
        }
        std::string body = text.substr(p, end - p);
        // Without its closing slash a self-closed element reads like an opening one; left in
        // place, the slash would be taken for the start of an attribute and rejected.
        if (!body.empty() && body.back() == '/') body.pop_back();
        TElement e;
        // A body without blanks gives npos here: the whole body then becomes the tag and the
        // attribute loop never runs.
        size_t q = body.find_first_of(" \t\r\n");
        e.tag = body.substr(0, q);
        while (q != std::string::npos && q < body.size()) {
            q = body.find_first_not_of(" \t\r\n", q);
            if (q == std::string::npos) break;
            size_t eq = body.find('=', q);
            // The length test has to come before body[eq + 1]. Reading body[eq - 1] stays in range
            // because q, and so eq, lies behind at least one blank.
            if (eq == std::string::npos || eq + 1 >= body.size() || body[eq + 1] != '"' || body[eq - 1] == ' ') {
                error = "bad attribute in <" + e.tag + ">";
                return false;
            }
            size_t close = body.find('"', eq + 2);
            if (close == std::string::npos) {
                error = "unterminated value in <" + e.tag + ">";
                return false;
            }
            // For the body char id="65", q is 5, eq is 7 and close is 11, which gives the name id
            // and the two characters 65. A repeated attribute keeps its last value.
            e.attrs[body.substr(q, eq - q)] = body.substr(eq + 2, close - eq - 2);
            q = close + 1;
        }
        out.push_back(e);
        p = end + 1;
    }
    return true;
}

// A missing attribute counts as 0, so a glyph without "page" belongs to page 0, while one without
// "xadvance" fails the test for a positive advance. Text that does not start with a number makes
// std::stoi throw.
int Int(const TElement& e, const char* name) {
    auto it = e.attrs.find(name);
    return it == e.attrs.end() ? 0 : std::stoi(it->second);
}

// Holds four bytes per pixel, row after row. A page that "common" counts but no page element loads
// stays 0 by 0, and the later check for painted pixels fails on it.
struct TPage {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
};

bool LoadPng(const std::string& path, TPage& page) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    // The format must be set between the two libpng calls and before the resize: PNG_IMAGE_SIZE
    // depends on it, and it makes libpng convert palette or grey images to RGBA as well.
    img.format = PNG_FORMAT_RGBA;
    page.w = static_cast<int>(img.width);
    page.h = static_cast<int>(img.height);
    page.rgba.resize(PNG_IMAGE_SIZE(img));
    // A row stride of 0 asks for rows packed without gaps, which the pixel index y * w + x in the
    // tests relies on.
    return png_image_finish_read(&img, nullptr, page.rgba.data(), 0, nullptr) != 0;
}

// v & (v - 1) clears the lowest set bit, so only a single-bit number leaves 0: 64 & 63 is 0, but
// 96 & 95 is 64. Zero and negative sizes are refused first.
bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

class GeneratedFonts : public ::testing::TestWithParam<const char*> {
protected:
    // A skip in SetUp keeps the test body from running, so a build without generated data reports
    // skipped tests, not failures.
    void SetUp() override {
        if (!fs::is_directory(FontDir())) GTEST_SKIP() << "no generated program folder at " << LUMO_GAME_DIR;
    }
};

TEST_P(GeneratedFonts, DescriptionAgreesWithItsPages) {
    std::string stem = GetParam();
    for (char& c : stem) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string path = FontDir() + "/" + stem + ".xml";
    ASSERT_TRUE(fs::is_regular_file(path)) << path;

    std::vector<TElement> els;
    std::string error;
    ASSERT_TRUE(ReadElements(ReadTextFile(path), els, error)) << path << ": " << error;

    // Order: info, common, pages (with page children), chars, kernings.
    std::vector<std::string> sections;
    // Only the five section tags are collected, so one comparison catches a missing, repeated or
    // misplaced section. An empty kernings section must still be present.
    for (const TElement& e : els)
        if (e.tag == "info" || e.tag == "common" || e.tag == "pages" || e.tag == "chars" || e.tag == "kernings")
            sections.push_back(e.tag);
    ASSERT_EQ(sections, (std::vector<std::string>{"info", "common", "pages", "chars", "kernings"})) << path;

    int pageCount = 0, lineHeight = 0, charCount = -1, kernCount = -1;
    std::vector<TPage> pages;
    // These point into els, which must not grow or be reordered from here on.
    std::vector<const TElement*> chars, kerns;
    for (const TElement& e : els) {
        if (e.tag == "info") {
            EXPECT_EQ(e.attrs.at("padding"), "0,0,0,0");
        } else if (e.tag == "common") {
            pageCount = Int(e, "pages");
            lineHeight = Int(e, "lineHeight");
            // Sizing happens here because page elements come later; one ahead of "common" would
            // meet a pageCount of 0 and stop at the range check.
            pages.resize(static_cast<size_t>(pageCount));
        } else if (e.tag == "page") {
            int id = Int(e, "id");
            // These are assertions, not expectations, because id indexes pages just below.
            ASSERT_GE(id, 0);
            ASSERT_LT(id, pageCount) << "page id beyond common pages";
            const std::string& file = e.attrs.at("file");
            for (char c : file) EXPECT_FALSE(std::isupper(static_cast<unsigned char>(c))) << file;
            ASSERT_TRUE(LoadPng(FontDir() + "/" + file, pages[static_cast<size_t>(id)])) << file;
            EXPECT_TRUE(IsPowerOfTwo(pages[id].w) && IsPowerOfTwo(pages[id].h)) << file;
        } else if (e.tag == "chars") {
            charCount = Int(e, "count");
        } else if (e.tag == "char") {
            chars.push_back(&e);
        } else if (e.tag == "kernings") {
            kernCount = Int(e, "count");
        } else if (e.tag == "kerning") {
            kerns.push_back(&e);
        }
    }
    EXPECT_GT(lineHeight, 8);
    ASSERT_GE(pageCount, 1);
    EXPECT_EQ(charCount, static_cast<int>(chars.size()));
    EXPECT_EQ(kernCount, static_cast<int>(kerns.size()));

    // Every glyph inside its page, glyphs never overlapping, every Latin-1
    // printable character present, and nothing painted outside the glyphs.
    std::map<int, const TElement*> byCode;
    // One flag per pixel records which glyph rectangles claim it; the flags serve both the overlap
    // check and the search for stray paint.
    std::vector<std::vector<bool>> used(pages.size());
    for (size_t p = 0; p < pages.size(); ++p) used[p].assign(static_cast<size_t>(pages[p].w) * pages[p].h, false);
    for (const TElement* c : chars) {
        int code = Int(*c, "id"), x = Int(*c, "x"), y = Int(*c, "y"), w = Int(*c, "width"), h = Int(*c, "height");
        int page = Int(*c, "page");
        EXPECT_TRUE(byCode.emplace(code, c).second) << "duplicate glyph " << code;
        ASSERT_GE(page, 0);
        ASSERT_LT(page, pageCount);
        const TPage& pg = pages[static_cast<size_t>(page)];
        // This must hold before the loops below, which index the flags without a check. The far
        // edge may touch the border: x 56 with width 8 fits a page 64 wide. A glyph of zero width
        // or height passes and claims no pixels.
        ASSERT_TRUE(x >= 0 && y >= 0 && x + w <= pg.w && y + h <= pg.h) << "glyph " << code << " leaves its page";
        EXPECT_GT(Int(*c, "xadvance"), 0) << "glyph " << code;
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx) {
                size_t i = static_cast<size_t>(yy) * pg.w + xx;
                ASSERT_FALSE(used[static_cast<size_t>(page)][i]) << "glyph " << code << " overlaps another";
                used[static_cast<size_t>(page)][i] = true;
            }
    }
    for (int code = 32; code <= 255; ++code) {
        // Codes 127 to 159 are control characters, which leaves 95 + 96 = 191 required glyphs.
        if (code > 126 && code < 160) continue;
        EXPECT_TRUE(byCode.count(code)) << "missing glyph " << code;
    }
    // byCode['A'] would insert a null pointer for a missing glyph and Int would dereference it, so
    // presence is asserted first.
    ASSERT_TRUE(byCode.count('A'));
    EXPECT_GT(Int(*byCode['A'], "width"), 0);
    EXPECT_GT(Int(*byCode['A'], "height"), 0);

    for (size_t p = 0; p < pages.size(); ++p) {
        int painted = 0, stray = 0;
        for (size_t i = 0; i < used[p].size(); ++i) {
            // The fourth byte is alpha, and any value above 0 counts, so a faint smoothed edge
            // outside its rectangle is stray too.
            bool opaque = pages[p].rgba[i * 4 + 3] != 0;
            if (opaque && used[p][i]) ++painted;
            if (opaque && !used[p][i]) ++stray;
        }
        EXPECT_EQ(stray, 0) << "pixels painted outside every glyph on page " << p;
        EXPECT_GT(painted, 0);
    }
    for (const TElement* k : kerns) {
        EXPECT_TRUE(byCode.count(Int(*k, "first")));
        EXPECT_TRUE(byCode.count(Int(*k, "second")));
        // A missing amount also reads as 0 and fails here, like a pair that would shift nothing.
        EXPECT_NE(Int(*k, "amount"), 0);
    }
}

TEST_P(GeneratedFonts, LoadsThroughTheGameFontReader) {
    std::string stem = GetParam();
    for (char& c : stem) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    TBMFontPtr font = TBMFont::Load(FontDir() + "/" + stem + ".xml");
    ASSERT_TRUE(font);
    ASSERT_GE(font->Pages.size(), 1u);
    for (const TImagePtr& page : font->Pages) EXPECT_TRUE(page);
    EXPECT_TRUE(font->FindChar("A"));
    EXPECT_TRUE(font->FindChar(0xE9));  // e with acute accent
    // The added letters must widen the string, so advances that load as zero are noticed.
    EXPECT_GT(font->StringWidth("Lumo"), font->StringWidth("Lu"));
    EXPECT_GT(font->Height, 8);
    SetBMFont(nullptr);
}

// The name function puts the font id into the test name, so a failure shows its font directly; the
// ids must stay unique, as test names may not repeat.
INSTANTIATE_TEST_SUITE_P(EveryBoundFont, GeneratedFonts, ::testing::ValuesIn(kFontIds),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
