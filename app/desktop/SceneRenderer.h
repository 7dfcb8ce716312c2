#pragma once
// Draws the scene as the main camera sees it: every enabled mesh renderer as a
// flat-shaded primitive, terrain colliders as ground, under one directional light and
// the scene's ambient colour. Reads the scene only. Needs a current GL 3.3 context.

#include <map>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/media/MeshRenderer.h"

namespace fh {

class TerrainCollider;

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // False when the shaders did not build (logged).
    bool ready() const { return program_ != 0; }
    void draw(World& world, int width, int height);

    // Counts from the last draw, for the overlay.
    int drawn_meshes() const { return drawn_meshes_; }
    bool had_camera() const { return had_camera_; }

private:
    struct Mesh {
        unsigned vao = 0, vbo = 0;
        int vertex_count = 0;
    };
    struct GroundMesh {
        Mesh mesh;
        Vec3 position;  // where its object stood when the mesh was made
    };
    Mesh upload(const std::vector<float>& position_normal);
    void release(Mesh& m);
    const GroundMesh& ground_for(const TerrainCollider& t);

    unsigned program_ = 0;
    int u_mvp_ = -1, u_model_ = -1, u_colour_ = -1, u_light_dir_ = -1, u_light_colour_ = -1, u_ambient_ = -1;
    std::map<PrimitiveMesh, Mesh> primitives_;
    std::map<const TerrainCollider*, GroundMesh> grounds_;
    int drawn_meshes_ = 0;
    bool had_camera_ = false;
};

}  // namespace fh
