#include "app/desktop/SceneRenderer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <array>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/media/AmbientLight.h"
#include "engine/media/Camera.h"
#include "engine/media/Light.h"
#include "engine/physics/TerrainCollider.h"

namespace fh {

namespace {

// Column-major, as GL reads it.
struct Mat4 {
    std::array<float, 16> m{};
    float& at(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
    float at(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }
    static Mat4 identity() {
        Mat4 r;
        for (int i = 0; i < 4; ++i) r.at(i, i) = 1;
        return r;
    }
    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(i, k) * o.at(k, j);
                r.at(i, j) = s;
            }
        return r;
    }
};

Mat4 rotation_matrix(Quat q) {
    const Vec3 cols[3] = {q * Vec3{1, 0, 0}, q * Vec3{0, 1, 0}, q * Vec3{0, 0, 1}};
    Mat4 r = Mat4::identity();
    for (int c = 0; c < 3; ++c) {
        r.at(0, c) = cols[c].x;
        r.at(1, c) = cols[c].y;
        r.at(2, c) = cols[c].z;
    }
    return r;
}

Mat4 model_matrix(Vec3 position, Quat rotation, Vec3 scale) {
    Mat4 r = rotation_matrix(rotation);
    const float s[3] = {scale.x, scale.y, scale.z};
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) r.at(row, c) *= s[c];
    r.at(0, 3) = position.x;
    r.at(1, 3) = position.y;
    r.at(2, 3) = position.z;
    return r;
}

// Our cameras look along +z; GL's eye space looks along -z, so z is flipped last.
Mat4 view_matrix(Vec3 position, Quat rotation) {
    Mat4 inv = rotation_matrix(rotation.inverse());
    Mat4 t = Mat4::identity();
    t.at(0, 3) = -position.x;
    t.at(1, 3) = -position.y;
    t.at(2, 3) = -position.z;
    Mat4 flip = Mat4::identity();
    flip.at(2, 2) = -1;
    return flip * inv * t;
}

Mat4 perspective(float fov_deg, float aspect, float near_clip, float far_clip) {
    const float f = 1.0f / std::tan(fov_deg * 0.5f * deg_to_rad);
    Mat4 p;
    p.at(0, 0) = f / aspect;
    p.at(1, 1) = f;
    p.at(2, 2) = (far_clip + near_clip) / (near_clip - far_clip);
    p.at(2, 3) = 2 * far_clip * near_clip / (near_clip - far_clip);
    p.at(3, 2) = -1;
    return p;
}

// Triangles as position + flat normal, normals turned away from the origin (the shapes
// are convex around it) unless a fixed normal is given.
struct TriangleList {
    std::vector<float> data;
    void add(Vec3 a, Vec3 b, Vec3 c, const Vec3* fixed_normal = nullptr) {
        Vec3 n = cross(b - a, c - a).normalized();
        if (n.length_squared() == 0) return;
        if (fixed_normal) {
            n = *fixed_normal;
        } else if (dot(n, (a + b + c) / 3.0f) < 0) {
            n = -n;
        }
        for (Vec3 p : {a, b, c}) data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
};

std::vector<float> cube_triangles() {
    TriangleList t;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-h, h}) {
            auto corner = [&](float u, float v) {
                float c[3];
                c[axis] = side;
                c[(axis + 1) % 3] = u;
                c[(axis + 2) % 3] = v;
                return Vec3{c[0], c[1], c[2]};
            };
            t.add(corner(-h, -h), corner(h, -h), corner(h, h));
            t.add(corner(-h, -h), corner(h, h), corner(-h, h));
        }
    return t.data;
}

// Turns a (radius, height) outline, bottom to top, about the y axis.
std::vector<float> revolve(const std::vector<Vec2>& outline, int segments = 24) {
    TriangleList t;
    for (std::size_t i = 0; i + 1 < outline.size(); ++i)
        for (int s = 0; s < segments; ++s) {
            const float a0 = 2 * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(segments);
            const float a1 = 2 * std::numbers::pi_v<float> * static_cast<float>(s + 1) / static_cast<float>(segments);
            auto p = [&](const Vec2& o, float a) { return Vec3{o.x * std::cos(a), o.y, o.x * std::sin(a)}; };
            const Vec2 lo = outline[i], hi = outline[i + 1];
            t.add(p(lo, a0), p(lo, a1), p(hi, a1));
            t.add(p(lo, a0), p(hi, a1), p(hi, a0));
        }
    return t.data;
}

std::vector<Vec2> arc(float radius, float centre_y, float from_deg, float to_deg, int steps) {
    std::vector<Vec2> out;
    for (int i = 0; i <= steps; ++i) {
        const float a = (from_deg + (to_deg - from_deg) * static_cast<float>(i) / static_cast<float>(steps)) * deg_to_rad;
        out.push_back({radius * std::cos(a), centre_y + radius * std::sin(a)});
    }
    return out;
}

std::vector<float> primitive_triangles(PrimitiveMesh kind) {
    switch (kind) {
    case PrimitiveMesh::cube:
        return cube_triangles();
    case PrimitiveMesh::sphere:
        return revolve(arc(0.5f, 0, -90, 90, 12));
    case PrimitiveMesh::capsule: {
        // 2 m tall, 1 m across: half spheres on a 1 m tube.
        auto outline = arc(0.5f, -0.5f, -90, 0, 6);
        auto top = arc(0.5f, 0.5f, 0, 90, 6);
        outline.insert(outline.end(), top.begin(), top.end());
        return revolve(outline);
    }
    case PrimitiveMesh::cylinder:
        return revolve({{0, -1}, {0.5f, -1}, {0.5f, 1}, {0, 1}});
    case PrimitiveMesh::plane: {
        TriangleList t;
        const Vec3 up{0, 1, 0};
        t.add({-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, &up);
        t.add({-5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, &up);
        return t.data;
    }
    case PrimitiveMesh::quad: {
        TriangleList t;
        const Vec3 back{0, 0, -1};  // faces a camera looking along +z
        t.add({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, &back);
        t.add({-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, &back);
        return t.data;
    }
    }
    return {};
}

const char* vertex_source = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 mvp;
uniform mat4 model;
out vec3 world_normal;
void main() {
    world_normal = transpose(inverse(mat3(model))) * normal;
    gl_Position = mvp * vec4(position, 1.0);
}
)";

const char* fragment_source = R"(#version 330 core
in vec3 world_normal;
uniform vec3 colour;
uniform vec3 light_dir;
uniform vec3 light_colour;
uniform vec3 ambient;
out vec4 frag;
void main() {
    float lit = max(dot(normalize(world_normal), -light_dir), 0.0);
    frag = vec4(colour * (ambient + light_colour * lit), 1.0);
}
)";

unsigned compile(GLenum kind, const char* source) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetShaderInfoLog(s, sizeof info, nullptr, info);
        log_line(std::string("window: a shader did not compile: ") + info);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

const Color ground_colour{0.36f, 0.45f, 0.25f, 1};
const Color sky_colour{0.55f, 0.68f, 0.82f, 1};

}  // namespace

SceneRenderer::SceneRenderer() {
    const unsigned vs = compile(GL_VERTEX_SHADER, vertex_source);
    const unsigned fs = compile(GL_FRAGMENT_SHADER, fragment_source);
    if (vs && fs) {
        program_ = glCreateProgram();
        glAttachShader(program_, vs);
        glAttachShader(program_, fs);
        glLinkProgram(program_);
        GLint ok = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &ok);
        if (!ok) {
            log_line("window: the scene shader did not link");
            glDeleteProgram(program_);
            program_ = 0;
        }
    }
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!program_) return;
    u_mvp_ = glGetUniformLocation(program_, "mvp");
    u_model_ = glGetUniformLocation(program_, "model");
    u_colour_ = glGetUniformLocation(program_, "colour");
    u_light_dir_ = glGetUniformLocation(program_, "light_dir");
    u_light_colour_ = glGetUniformLocation(program_, "light_colour");
    u_ambient_ = glGetUniformLocation(program_, "ambient");
    for (PrimitiveMesh k : {PrimitiveMesh::cube, PrimitiveMesh::sphere, PrimitiveMesh::capsule, PrimitiveMesh::cylinder,
                            PrimitiveMesh::plane, PrimitiveMesh::quad})
        primitives_[k] = upload(primitive_triangles(k));
}

SceneRenderer::~SceneRenderer() {
    for (auto& [k, m] : primitives_) release(m);
    for (auto& [t, g] : grounds_) release(g.mesh);
    if (program_) glDeleteProgram(program_);
}

SceneRenderer::Mesh SceneRenderer::upload(const std::vector<float>& data) {
    Mesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    m.vertex_count = static_cast<int>(data.size() / 6);
    return m;
}

void SceneRenderer::release(Mesh& m) {
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    m = {};
}

const SceneRenderer::GroundMesh& SceneRenderer::ground_for(const TerrainCollider& t) {
    const Vec3 position = t.transform().position();
    auto it = grounds_.find(&t);
    if (it != grounds_.end() && it->second.position == position) return it->second;
    if (it != grounds_.end()) release(it->second.mesh);
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    t.world_triangles(vertices, indices);
    TriangleList list;
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        auto vertex = [&](std::size_t k) {
            const int index = indices[i + k];
            return index >= 0 && static_cast<std::size_t>(index) < vertices.size() ? vertices[static_cast<std::size_t>(index)]
                                                                                   : Vec3{};
        };
        const Vec3 a = vertex(0), b = vertex(1), c = vertex(2);
        Vec3 n = cross(b - a, c - a).normalized();
        if (n.y < 0) n = -n;  // ground faces up
        list.add(a, b, c, &n);
    }
    GroundMesh& g = grounds_[&t];
    g.mesh = upload(list.data);
    g.position = position;
    return g;
}

void SceneRenderer::draw(World& world, int width, int height) {
    drawn_meshes_ = 0;
    glViewport(0, 0, width, height);
    Camera* camera = Camera::main(world);
    had_camera_ = camera != nullptr;
    const Color clear = camera ? sky_colour : Color{0.12f, 0.12f, 0.14f, 1};
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera || !program_ || width <= 0 || height <= 0) return;

    const Transform& eye = camera->transform();
    const float near_clip = std::max(camera->near_clip, 0.01f);
    const float far_clip = std::max(camera->far_clip, near_clip * 2);
    const Mat4 view_projection =
        perspective(camera->field_of_view, static_cast<float>(width) / static_cast<float>(height), near_clip, far_clip) *
        view_matrix(eye.position(), eye.rotation());

    Vec3 light_dir = Vec3{0.3f, -1.0f, 0.5f}.normalized();
    Vec3 light_colour{0.8f, 0.8f, 0.8f};
    std::vector<MeshRenderer*> meshes;
    std::vector<TerrainCollider*> terrains;
    bool found_light = false;
    for (const auto& o : world.objects()) {
        if (o->is_destroyed() || !o->active_in_hierarchy()) continue;
        for (const auto& c : o->components()) {
            if (!c->enabled()) continue;
            if (auto* m = dynamic_cast<MeshRenderer*>(c.get())) meshes.push_back(m);
            else if (auto* t = dynamic_cast<TerrainCollider*>(c.get())) terrains.push_back(t);
            else if (auto* l = dynamic_cast<Light*>(c.get()); l && !found_light && l->kind == LightKind::directional) {
                found_light = true;
                light_dir = l->transform().forward().normalized();
                light_colour = Vec3{l->colour.r, l->colour.g, l->colour.b} * l->intensity;
            }
        }
    }
    Color ambient{0.2f, 0.2f, 0.2f, 1};
    if (const AmbientLight* a = AmbientLight::of(world)) ambient = a->colour;

    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);  // planes and quads show both sides
    glDisable(GL_BLEND);
    glUseProgram(program_);
    glUniform3f(u_light_dir_, light_dir.x, light_dir.y, light_dir.z);
    glUniform3f(u_light_colour_, light_colour.x, light_colour.y, light_colour.z);
    glUniform3f(u_ambient_, ambient.r, ambient.g, ambient.b);

    auto draw_mesh = [&](const Mesh& mesh, const Mat4& model, Color colour) {
        const Mat4 mvp = view_projection * model;
        glUniformMatrix4fv(u_mvp_, 1, GL_FALSE, mvp.m.data());
        glUniformMatrix4fv(u_model_, 1, GL_FALSE, model.m.data());
        glUniform3f(u_colour_, colour.r, colour.g, colour.b);
        glBindVertexArray(mesh.vao);
        glDrawArrays(GL_TRIANGLES, 0, mesh.vertex_count);
        ++drawn_meshes_;
    };

    for (MeshRenderer* m : meshes) {
        const Color colour = m->drawn_colour();
        if (colour.a <= 0.01f) continue;  // faded out
        const Transform& t = m->transform();
        draw_mesh(primitives_[m->mesh], model_matrix(t.position(), t.rotation(), t.lossy_scale()), colour);
    }

    // Ground meshes of terrains that are gone are let go of.
    const std::set<const TerrainCollider*> live(terrains.begin(), terrains.end());
    for (auto it = grounds_.begin(); it != grounds_.end();) {
        if (live.count(it->first)) {
            ++it;
        } else {
            release(it->second.mesh);
            it = grounds_.erase(it);
        }
    }
    for (TerrainCollider* t : terrains) draw_mesh(ground_for(*t).mesh, Mat4::identity(), ground_colour);

    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace fh
