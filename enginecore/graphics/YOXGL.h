#pragma once
// The engine's OpenGL header (entry points through GLEW) and its loader.

#include <GL/glew.h>

namespace yox {

// Loads the OpenGL entry points for the current context. Debian's GLEW is built for GLX;
// on an EGL context glewInit answers GLEW_ERROR_NO_GLX_DISPLAY yet loads every entry
// point, so that code counts as success. Returns false unless OpenGL 1.5 is available.
bool YOXLoadGL();

}  // namespace yox
