// The window's shader programs build in an OpenGL ES 3.0 context, as a phone has, from the
// same GLSL the desktop's 3.3 core context takes. Mesa's software GL gives the context
// without a display.

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <gtest/gtest.h>

#include "app/desktop/OverlayRenderer.h"
#include "app/desktop/SceneRenderer.h"

// Mesa keeps some of its driver's allocations until the process ends; the sanitizer build
// would report them as this test's leaks.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

class GlesPrograms : public ::testing::Test {
protected:
    void SetUp() override {
        auto platform_display = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (platform_display) display_ = platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr))
            GTEST_SKIP() << "no EGL display without a window";
        ASSERT_TRUE(eglBindAPI(EGL_OPENGL_ES_API));
        const EGLint version[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
        // No surface to draw on, so no configuration either.
        context_ = eglCreateContext(display_, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, version);
        ASSERT_NE(context_, EGL_NO_CONTEXT) << "no GLES 3.0 context";
        ASSERT_TRUE(eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_));
    }
    void TearDown() override {
        if (display_ == EGL_NO_DISPLAY) return;
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context_ != EGL_NO_CONTEXT) eglDestroyContext(display_, context_);
        eglTerminate(display_);
    }
    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLContext context_ = EGL_NO_CONTEXT;
};

TEST_F(GlesPrograms, TheOverlayAndTheSceneBuildEveryProgram) {
    const fh::OverlayRenderer overlay;
    EXPECT_TRUE(overlay.ready());
    const fh::SceneRenderer scene;
    EXPECT_TRUE(scene.ready());
}

}  // namespace
