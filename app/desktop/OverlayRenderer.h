#pragma once
// Draws the widgets' ImGui draw lists. Fills (ImGui points their corners at the font
// atlas's white texel) take a program that only reads the vertex colour; letters and
// other textured runs take the sampling one. A software rasteriser pays for the texture
// fetch on every pixel, and the hunt's buttons and panels are mostly fills. Runs keep
// their order, so what overlaps looks as before. Keeps to what OpenGL ES 3.0 also has.

struct ImDrawData;

namespace fh {

class OverlayRenderer {
public:
    OverlayRenderer();
    ~OverlayRenderer();
    OverlayRenderer(const OverlayRenderer&) = delete;
    OverlayRenderer& operator=(const OverlayRenderer&) = delete;

    bool ready() const { return solid_ != 0 && textured_ != 0; }
    void draw(const ImDrawData& data);

private:
    unsigned solid_ = 0, textured_ = 0;
    int solid_screen_ = -1, textured_screen_ = -1, textured_sampler_ = -1;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
};

}  // namespace fh
