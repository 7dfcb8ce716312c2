#pragma once
// Builds a shader program from GLSL written once for GL 3.3 and GLES 3.0 (only the version
// line differs, chosen by the current context). Needs a current context; 0 when it did not
// build (logged).

namespace fh {

unsigned link_program(const char* vertex, const char* fragment, const char* name);

}  // namespace fh
