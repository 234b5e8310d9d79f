#include "graphics/YOXGL.h"

namespace yox {

bool YOXLoadGL() {
    glewExperimental = GL_TRUE;
    const GLenum result = glewInit();
#ifdef GLEW_ERROR_NO_GLX_DISPLAY
    if (result != GLEW_OK && result != GLEW_ERROR_NO_GLX_DISPLAY) return false;
#else
    if (result != GLEW_OK) return false;
#endif
    glGetError();  // glewInit may leave an error behind
    return GLEW_VERSION_1_5 != 0;
}

}  // namespace yox
