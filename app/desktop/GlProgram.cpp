/*
 * Compiles a vertex and a fragment shader and links them, with 0 standing for failure from the
 * single shader up to the whole program. A failed compile skips the link, so the log names the
 * first step that broke.
 */
#include "app/desktop/GlProgram.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace fh {

namespace {

// The same GLSL serves a phone's GLES 3.0 context: only the version line is its own.
const char* version_line() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && std::string_view(version).starts_with("OpenGL ES") ? "#version 300 es\n" : "#version 330 core\n";
}

unsigned compile(GLenum kind, const char* body) {
    const GLuint s = glCreateShader(kind);
    // GLSL wants the version line ahead of other code, so it goes in as a first string and GL
    // joins the two.
    const char* parts[2] = {version_line(), body};
    glShaderSource(s, 2, parts, nullptr);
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

}  // namespace

unsigned link_program(const char* vertex, const char* fragment, const char* name) {
    const unsigned vs = compile(GL_VERTEX_SHADER, vertex);
    const unsigned fs = compile(GL_FRAGMENT_SHADER, fragment);
    unsigned program = 0;
    if (vs && fs) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            log_line(std::string("window: the ") + name + " shader did not link");
            glDeleteProgram(program);
            program = 0;
        }
    }
    // Deletion waits while a linked program still holds the shader. When one stage failed, this
    // frees the other.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return program;
}

}  // namespace fh
