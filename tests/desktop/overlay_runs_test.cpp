// The widgets' triangles split into runs of fills and textured ones: every triangle drawn
// once, in order, by the right program.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/desktop/OverlayRenderer.h"

namespace {

using fh::for_each_fill_run;

const ImVec2 white{0.5f, 0.25f};

// One triangle per letter: 'f' a fill, 't' textured, 'm' a fill with one textured corner.
struct Triangles {
    std::vector<ImDrawVert> verts;
    std::vector<ImDrawIdx> index;
    explicit Triangles(const std::string& kinds) {
        for (char k : kinds)
            for (int c = 0; c < 3; ++c) {
                ImDrawVert v{};
                v.uv = (k == 'f' || (k == 'm' && c < 2)) ? white : ImVec2{0.1f, 0.1f};
                index.push_back(static_cast<ImDrawIdx>(verts.size()));
                verts.push_back(v);
            }
    }
};

// Runs as "f0+2 t2+1" (kind, first triangle, triangles).
std::string runs_of(const std::string& kinds, unsigned count_override = ~0u) {
    const Triangles t(kinds);
    const unsigned count = count_override == ~0u ? static_cast<unsigned>(t.index.size()) : count_override;
    std::string out;
    for_each_fill_run(t.verts.data(), t.index.data(), count, white, [&](unsigned first, unsigned n, bool fill) {
        if (!out.empty()) out += ' ';
        out += (fill ? 'f' : 't') + std::to_string(first / 3) + '+' + std::to_string(n / 3);
    });
    return out;
}

TEST(OverlayRuns, EachTriangleOnceInOrderByKind) {
    struct Case {
        const char* kinds;
        const char* runs;
    };
    const Case cases[] = {
        {"f", "f0+1"},
        {"t", "t0+1"},
        {"fff", "f0+3"},
        {"fftf", "f0+2 t2+1 f3+1"},
        {"tfft", "t0+1 f1+2 t3+1"},
        {"ftftf", "f0+1 t1+1 f2+1 t3+1 f4+1"},
        {"fmf", "f0+1 t1+1 f2+1"},  // one corner off the white texel samples the texture
    };
    for (const Case& c : cases) EXPECT_EQ(runs_of(c.kinds), c.runs) << c.kinds;
}

TEST(OverlayRuns, NoTriangleNoRunAndAStrayIndexIsLeftOut) {
    EXPECT_EQ(runs_of("", 0), "");
    EXPECT_EQ(runs_of("f", 2), "");          // fewer than three indices
    EXPECT_EQ(runs_of("ft", 5), "f0+1");     // the second triangle is incomplete
}

}  // namespace
