#pragma once
// Include from exactly one source file of a test executable that opens GL.
// The Mesa GL driver (loaded by the GL dispatch library at run time) keeps a few small
// allocations until exit and unloads before LeakSanitizer looks, leaving unnamed frames.
// Pin the driver libraries so their frames keep their names, and suppress exactly those;
// leaks in our own code are still reported.
#include <dlfcn.h>

#include <initializer_list>

namespace {

struct PinGlDriver {
    PinGlDriver() {
        // GLFW and the GL dispatch library load these with dlopen and close them again.
        for (const char* lib :
             {"libGL.so.1", "libGLX.so.0", "libGLdispatch.so.0", "libGLX_mesa.so.0",
              "libglapi.so.0", "libLLVM-15.so.1", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
              "libX11-xcb.so.1", "libXcursor.so.1", "libXi.so.6", "libXrandr.so.2",
              "libXinerama.so.1", "libXxf86vm.so.1", "libXext.so.6", "libXrender.so.1"})
            dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    }
} g_pin;

}  // namespace

// The name is LeakSanitizer's hook.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT(bugprone-reserved-identifier)
    return "leak:libGLX_mesa.so\n"
           "leak:libGLX.so\n"
           "leak:libGLdispatch.so\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM-15.so\n"
           "leak:libglapi.so\n"
           "leak:libX11.so\n"
           "leak:libxcb.so\n";
}
