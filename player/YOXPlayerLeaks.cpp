// Under LeakSanitizer: Mesa's EGL, GLX and driver libraries keep a few allocations until
// the process ends; they are not the player's leaks.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa.so\n"
           "leak:libgallium\n"
           "leak:_dri.so\n"
           "leak:libglapi.so\n"
           "leak:libLLVM\n"
           "leak:libGLX_mesa.so\n"
           "leak:libX11.so\n"
           "leak:libSDL2\n";
}
