/*
 * Draws ImGui's triangles with three programs that share one vertex shader and one set of buffers.
 * The constructor builds the programs and buffers; draw then uploads one draw list at a time,
 * walks its commands, and switches program and blending as the kind of triangle changes. Callback
 * commands carry the marks that turn the baked program on and off, so commands must be taken in
 * list order. A current GL context is needed from construction to destruction, and if one program
 * did not build, draw does nothing.
 */
#include "app/desktop/OverlayRenderer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>
#include <cstdint>

#include "app/desktop/GlProgram.h"
#include "app/desktop/SpriteBook.h"

namespace fh {

namespace {

// ImGui counts y downwards and GL upwards, hence the negative height factor. On an 800 by 600
// display at origin 0,0, the point (400, 150) becomes (400 * 2/800 - 1, 150 * -2/600 + 1) = (0,
// 0.5).
const char* overlay_vertex = R"(
precision highp float;
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 colour;
uniform vec4 screen;  // left, top, 2 / width, -2 / height
out vec2 frag_uv;
out vec4 frag_colour;
void main() {
    frag_uv = uv;
    frag_colour = colour;
    gl_Position = vec4((position - screen.xy) * screen.zw + vec2(-1.0, 1.0), 0.0, 1.0);
}
)";

const char* solid_fragment = R"(
precision mediump float;
in vec2 frag_uv;
in vec4 frag_colour;
out vec4 frag;
void main() { frag = frag_colour; }
)";

const char* textured_fragment = R"(
precision mediump float;
uniform sampler2D atlas;
in vec2 frag_uv;
in vec4 frag_colour;
out vec4 frag;
void main() { frag = frag_colour * texture(atlas, frag_uv); }
)";

// A baked thumb control in one pass, as its face then its light would be blended: red is
// the face's grey level, green the light, alpha the disc's coverage. The face was a disc
// over its rim's disc, so a see-through colour shows through both. Premultiplied out.
const char* baked_fragment = R"(
precision mediump float;
uniform sampler2D atlas;
in vec2 frag_uv;
in vec4 frag_colour;
out vec4 frag;
void main() {
    vec4 t = texture(atlas, frag_uv);
    float a = frag_colour.a;
    float face = (1.0 - (1.0 - a) * (1.0 - a)) * t.a;
    float light = t.g * a;
    frag = vec4(vec3(light) + (1.0 - light) * face * t.r * frag_colour.rgb, 1.0 - (1.0 - face) * (1.0 - light));
}
)";

}  // namespace

OverlayRenderer::OverlayRenderer() {
    solid_ = link_program(overlay_vertex, solid_fragment, "overlay");
    textured_ = link_program(overlay_vertex, textured_fragment, "textured overlay");
    baked_ = link_program(overlay_vertex, baked_fragment, "thumb control");
    if (!ready()) return;
    solid_screen_ = glGetUniformLocation(solid_, "screen");
    textured_screen_ = glGetUniformLocation(textured_, "screen");
    textured_sampler_ = glGetUniformLocation(textured_, "atlas");
    baked_screen_ = glGetUniformLocation(baked_, "screen");
    baked_sampler_ = glGetUniformLocation(baked_, "atlas");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex array remembers the index buffer and the enabled attributes, so these are set
    // once. The attribute pointers depend on a command's vertex offset and are left to draw.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glBindVertexArray(0);
}

// The handles start at 0 and stay so when the constructor stopped early, so the tests skip what
// was not made.
OverlayRenderer::~OverlayRenderer() {
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (solid_) glDeleteProgram(solid_);
    if (textured_) glDeleteProgram(textured_);
    if (baked_) glDeleteProgram(baked_);
}

void OverlayRenderer::draw(const ImDrawData& data) {
    const float scale_x = data.FramebufferScale.x, scale_y = data.FramebufferScale.y;
    const int fb_w = static_cast<int>(data.DisplaySize.x * scale_x), fb_h = static_cast<int>(data.DisplaySize.y * scale_y);
    // Leaving on an empty framebuffer also keeps the divisions by DisplaySize below away from
    // zero.
    if (!ready() || fb_w <= 0 || fb_h <= 0 || data.CmdListsCount == 0) return;
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;

    glViewport(0, 0, fb_w, fb_h);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    const float screen[4] = {data.DisplayPos.x, data.DisplayPos.y, 2.0f / data.DisplaySize.x, -2.0f / data.DisplaySize.y};
    // Uniforms belong to a program, so the same screen values are set on all three. The solid one
    // goes last because active starts as solid_ and must match what GL has bound.
    glUseProgram(textured_);
    glUniform4fv(textured_screen_, 1, screen);
    glUniform1i(textured_sampler_, 0);
    glUseProgram(baked_);
    glUniform4fv(baked_screen_, 1, screen);
    glUniform1i(baked_sampler_, 0);
    glUseProgram(solid_);
    glUniform4fv(solid_screen_, 1, screen);
    unsigned active = solid_;
    // The baked controls' program writes premultiplied colour; the others plain.
    auto use = [&](unsigned program) {
        if (program == active) return;
        // Blending changes only on the way into or out of the baked program. Going from solid to
        // textured keeps the same blend and saves a state change.
        if ((program == baked_) != (active == baked_)) {
            if (program == baked_) glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        glUseProgram(program);
        active = program;
    };
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);

    constexpr GLenum index_type = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    for (int l = 0; l < data.CmdListsCount; ++l) {
        const ImDrawList& list = *data.CmdLists[l];
        const ImDrawVert* verts = list.VtxBuffer.Data;
        const ImDrawIdx* index = list.IdxBuffer.Data;
        // Orphaned each frame, so the driver need not wait for the last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
                     verts, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.IdxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                     index, GL_STREAM_DRAW);
        // A value no real offset is expected to take, so the first drawn command of a list sets
        // the attribute pointers.
        unsigned bound_offset = ~0u;
        bool baked = false;  // between a baked control's marks
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback) {
                // The two marks are recognised by address and not called. The reset request is
                // passed over too, since draw keeps track of its own state.
                if (cmd.UserCallback == baked_control_begin) baked = true;
                else if (cmd.UserCallback == baked_control_end) baked = false;
                else if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(&list, &cmd);
                continue;
            }
            // Clip rectangles come in display units and are scaled to framebuffer pixels: with a
            // scale of 2, an edge at 50 lands on pixel 100.
            const float x0 = (cmd.ClipRect.x - data.DisplayPos.x) * scale_x, y0 = (cmd.ClipRect.y - data.DisplayPos.y) * scale_y;
            const float x1 = (cmd.ClipRect.z - data.DisplayPos.x) * scale_x, y1 = (cmd.ClipRect.w - data.DisplayPos.y) * scale_y;
            if (x1 <= x0 || y1 <= y0 || cmd.ElemCount == 0) continue;
            // The scissor box counts from the bottom: in a framebuffer 720 high, a clip whose
            // lower edge is y1 = 100 starts at 620.
            glScissor(static_cast<int>(x0), static_cast<int>(static_cast<float>(fb_h) - y1), static_cast<int>(x1 - x0),
                      static_cast<int>(y1 - y0));
            // ES 3.0 has no base-vertex draws: the offset goes into the attribute pointers.
            if (cmd.VtxOffset != bound_offset) {
                bound_offset = cmd.VtxOffset;
                // Indices count from the command's own first vertex, so that vertex's byte
                // position is added to the attribute offsets.
                const auto base = static_cast<std::uintptr_t>(cmd.VtxOffset) * sizeof(ImDrawVert);
                const GLsizei stride = sizeof(ImDrawVert);
                glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(ImDrawVert, pos)));
                glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(ImDrawVert, uv)));
                glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                      reinterpret_cast<void*>(base + offsetof(ImDrawVert, col)));
            }
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::intptr_t>(cmd.TextureId)));
            auto draw_run = [&](unsigned first, unsigned count) {
                // GL takes the start as a byte offset into the bound index buffer: with 2-byte
                // indices, index 6 is byte 12.
                const auto offset = static_cast<std::uintptr_t>(cmd.IdxOffset + first) * sizeof(ImDrawIdx);
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), index_type, reinterpret_cast<void*>(offset));
            };
            if (baked) {
                use(baked_);
                // The whole command goes out in one draw, as one program composes the picture and
                // there are no fills to split off.
                draw_run(0, cmd.ElemCount);
                continue;
            }
            // Consecutive triangles of one kind go in one draw.
            for_each_fill_run(verts + cmd.VtxOffset, index + cmd.IdxOffset, cmd.ElemCount, white,
                              [&](unsigned first, unsigned count, bool fill) {
                                  use(fill ? solid_ : textured_);
                                  draw_run(first, count);
                              });
        }
    }
    use(solid_);  // the plain blend back for what draws next
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace fh
