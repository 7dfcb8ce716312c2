#pragma once
// Draws a frame description and nothing else: the sky with its sun or moon first, the grounds
// lit and coloured by height and slope, static scenery from baked batches, every other
// item one draw each, fog over all of it, then the screen pictures. Keeps to what
// OpenGL ES 3.0 also has. Needs a current GL 3.3 context.
//
// Nothing is allocated while drawing once the batches and grounds are built; they are
// rebuilt only when the static items or a ground change.

#include <vector>

#include "engine/media/FrameDescription.h"

namespace fh {

class World;

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // False when the shaders did not build (logged).
    bool ready() const { return lit_.id != 0 && plain_.id != 0 && sky_.id != 0 && disc_.id != 0 && screen_.id != 0; }
    // Describes the world's frame (kept between frames), then draws it. The description
    // touches no GL, so it can be made while the last frame is still being drawn.
    void describe(World& world, int width, int height);
    void draw_described(int width, int height) { draw(frame_, width, height); }
    void draw(const FrameDescription& frame, int width, int height);

    const FrameDescription& frame() const { return frame_; }
    // Counts from the last draw, for the overlay and the benchmark.
    int draw_calls() const { return draw_calls_; }
    int drawn_items() const { return drawn_items_; }
    bool had_camera() const { return frame_.has_camera; }

private:
    struct Program {
        unsigned id = 0;
        int u[16] = {};
        unsigned vao = 0, vbo = 0, ibo = 0;  // its own geometry, if any
        int grid_count = 0;
    };
    struct Mesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int count = 0;  // vertices, or indices when ibo is set
    };
    struct Chunk {
        Vec3 centre;
        float radius = 0;
        int first = 0, count = 0;                // indices in the batch buffer
        int coarse_first = 0, coarse_count = 0;  // the same with coarse shapes
        bool small = false;        // only small props: drawn only near
    };
    struct GroundTile {
        Vec3 centre;
        float radius = 0;
        int first[3] = {}, count[3] = {};  // indices at every vertex, every second, every fourth
    };
    struct Ground {
        const SceneObject* object = nullptr;
        const std::vector<float>* heights = nullptr;
        int columns = 0, rows = 0;
        Vec3 origin;
        bool infrared = false;
        Mesh mesh;
        std::vector<GroundTile> tiles;
    };

    void build_programs();
    Mesh upload(const std::vector<float>& vertices, const std::vector<unsigned>* indices);
    void release(Mesh& m);
    void rebuild_batch(const FrameDescription& f);
    const Ground& ground_for(const FrameGround& g);
    bool visible(Vec3 centre, float radius) const;
    bool lamps_reach(const FrameDescription& f, Vec3 centre, float radius) const;
    float sky_start(const Mat4& inverse_vp) const;

    Program lit_, plain_, sky_, screen_;  // lit_ adds lamps and surface patterns to plain_
    Program disc_;                        // the sun or moon, drawn with the sky's geometry
    Mesh primitives_[2][7];  // fine, coarse
    Mesh batch_;
    unsigned screen_vao_ = 0;
    unsigned star_vao_ = 0, star_vbo_ = 0;
    int star_count_ = 0;
    std::vector<Chunk> chunks_;
    std::vector<FrameItem> batched_;  // the static items the batch was built from
    std::vector<Ground> grounds_;
    std::vector<float> scratch_;
    std::vector<unsigned> scratch_indices_;
    std::vector<const FrameItem*> order_;
    std::vector<const Chunk*> chunk_order_;
    std::vector<const GroundTile*> tile_order_;
    Mat4 view_projection_;
    Vec3 eye_;
    float planes_[6][4] = {};
    float fog_end_ = 600;
    float pixel_scale_ = 1;  // pixels per metre at a metre away
    FrameDescription frame_;
    int draw_calls_ = 0, drawn_items_ = 0;
    int lamp_count_ = 0;  // the frame's lamps
};

}  // namespace fh
