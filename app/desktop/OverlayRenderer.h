#pragma once
// Draws the widgets' ImGui draw lists. Fills (ImGui points their corners at the font
// atlas's white texel) take a program that only reads the vertex colour; letters and
// other textured runs take the sampling one. A software rasteriser pays for the texture
// fetch on every pixel, and the hunt's buttons and panels are mostly fills. Runs keep
// their order, so what overlaps looks as before. The thumb controls baked into the atlas
// come between marks (see SpriteBook.h) and take a third program that composes their
// picture in one pass. Keeps to what OpenGL ES 3.0 also has.

#include <imgui.h>

namespace fh {

// Calls emit(first, count, fill) for each run of consecutive triangles of one kind among
// count indices from index (relative to verts), in order; a fill has all three corners on
// the white texel.
template <class Emit>
void for_each_fill_run(const ImDrawVert* verts, const ImDrawIdx* index, unsigned count, ImVec2 white, Emit&& emit) {
    auto is_fill = [&](unsigned k) {
        for (unsigned c = 0; c < 3; ++c) {
            const ImVec2 uv = verts[index[k + c]].uv;
            if (uv.x != white.x || uv.y != white.y) return false;
        }
        return true;
    };
    if (count < 3) return;
    unsigned from = 0;
    bool fill = is_fill(0);
    for (unsigned k = 3; k + 3 <= count; k += 3) {
        const bool next = is_fill(k);
        if (next == fill) continue;
        emit(from, k - from, fill);
        from = k;
        fill = next;
    }
    emit(from, count / 3 * 3 - from, fill);
}

class OverlayRenderer {
public:
    OverlayRenderer();
    ~OverlayRenderer();
    OverlayRenderer(const OverlayRenderer&) = delete;
    OverlayRenderer& operator=(const OverlayRenderer&) = delete;

    bool ready() const { return solid_ != 0 && textured_ != 0 && baked_ != 0; }
    void draw(const ImDrawData& data);

private:
    unsigned solid_ = 0, textured_ = 0, baked_ = 0;
    int solid_screen_ = -1, textured_screen_ = -1, textured_sampler_ = -1, baked_screen_ = -1, baked_sampler_ = -1;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
};

}  // namespace fh
