// Frame, surface and batch execution of the OpenGL context.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/CYOXContext.h"
#include "common/YOXDebug.h"
#include "common/YOXProfile.h"
#include "graphics/CYOXOpenGLESDC.h"
#include "graphics/CYOXTextureMgr.h"
#include "graphics/YOXGL.h"
#include "graphics/YOXHeadlessGL.h"
#include "services/CYOXSystemBridge.h"
#include "services/YOXCoreCfg.h"

namespace {

constexpr int kBufferBytes[3] = {CYOXGLBatch::kCapacity * 3 * 2, CYOXGLBatch::kCapacity * 2 * 4,
                                 CYOXGLBatch::kCapacity * 4 * 4};

// Vertex z is an int16 depth: the projection's depth range covers all of it, so depth
// never hides geometry (and the depth test stays off).
constexpr double kDepthRange = 32768.0;

// Engine rectangles as window pixels (for glScissor), through the projection,
// model-view matrix and viewport in force when the batch runs; whatever the host or the
// automatic scaling set up there applies to the scissor as it does to the vertices.
class CWindowMap {
public:
    void Load() {
        glGetDoublev(GL_PROJECTION_MATRIX, m_projection);
        glGetDoublev(GL_MODELVIEW_MATRIX, m_modelView);
        glGetIntegerv(GL_VIEWPORT, m_viewport);
        m_bLoaded = true;
    }
    bool IsLoaded() const { return m_bLoaded; }
    // Sets the scissor box to the window pixels of r (y already as stored in vertices).
    void Scissor(double left, double top, double right, double bottom) const {
        double x0, y0, x1, y1;
        ToWindow(left, top, x0, y0);
        ToWindow(right, bottom, x1, y1);
        const long l = std::lround(std::min(x0, x1)), r = std::lround(std::max(x0, x1));
        const long b = std::lround(std::min(y0, y1)), t = std::lround(std::max(y0, y1));
        glScissor(GLint(l), GLint(b), GLsizei(std::max(0L, r - l)), GLsizei(std::max(0L, t - b)));
    }

private:
    void ToWindow(double x, double y, double& wx, double& wy) const {
        double v[4];
        for (int row = 0; row < 4; ++row)
            v[row] = m_modelView[row] * x + m_modelView[4 + row] * y + m_modelView[12 + row];
        double c[4];
        for (int row = 0; row < 4; ++row)
            c[row] = m_projection[row] * v[0] + m_projection[4 + row] * v[1] +
                     m_projection[8 + row] * v[2] + m_projection[12 + row] * v[3];
        const double w = c[3] != 0 ? c[3] : 1;
        wx = m_viewport[0] + (c[0] / w + 1) * 0.5 * m_viewport[2];
        wy = m_viewport[1] + (c[1] / w + 1) * 0.5 * m_viewport[3];
    }

    double m_projection[16] = {};
    double m_modelView[16] = {};
    GLint m_viewport[4] = {};
    bool m_bLoaded = false;
};

struct BlendFactors {
    GLenum src, dst;
};
constexpr BlendFactors kBlendTable[BM_COUNT] = {
    {GL_ONE, GL_ZERO},                       // BM_REPLACE
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},  // BM_BLEND
    {GL_SRC_COLOR, GL_DST_COLOR},            // BM_RGB_ONLY
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},  // BM_ALPHA_ONLY
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},  // BM_TRANSPARENT
    {GL_ONE, GL_ONE},                        // BM_AND
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},  // BM_NOT
    {GL_SRC_COLOR, GL_ZERO},                 // BM_XOR
    {GL_ZERO, GL_DST_COLOR},                 // BM_XOR_DEST
    {GL_SRC_ALPHA, GL_ONE},                  // BM_ADDITIVE
    {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},  // BM_SET
};

// OpenGL version of the current context as major * 10 + minor (0 when unknown).
int GLVersion(std::string* text) {
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!v) return 0;
    if (text) *text = v;
    int major = 0, minor = 0;
    if (std::sscanf(v, "%d.%d", &major, &minor) < 2) return 0;
    return major * 10 + minor;
}

}  // namespace

bool CYOXOpenGLESDC::MakeCurrent() {
    if (m_pOwnGL) return m_pOwnGL->MakeCurrent();
    if (m_host.makeCurrent) return m_host.makeCurrent();
    return true;
}

int CYOXOpenGLESDC::Init(int width, int height, CYOXDCHost* host) {
    ReleaseBuffers();
    m_pOwnGL.reset();
    m_nWidth = width > 0 ? width : 64;
    m_nHeight = height > 0 ? height : 64;
    m_bFlip = CfgBool("IsCocos2D");
    m_bInitGLed = CfgBool("IsInitGLed");
    m_host = host ? *host : CYOXDCHost{};
    m_clips.clear();
    UpdateArea();
    if (m_bDryRun) return 1;
    if (m_bInitGLed) {
        if (!yox::YOXLoadGL()) return 0;
    } else {
        if (m_host.makeCurrent) {
            if (!m_host.makeCurrent()) {
                yox::DebugOutput("OpenGL: the host's rendering context cannot be made current\n");
                return 0;
            }
        } else {
            auto own = std::make_unique<YOXHeadlessGL>();
            std::string error;
            if (!own->Create(m_nWidth, m_nHeight, &error)) {
                yox::DebugOutput("OpenGL: " + error + "\n");
                return 0;
            }
            m_pOwnGL = std::move(own);
        }
        std::string version;
        if (GLVersion(&version) < 15) {
            char text[256];
            std::snprintf(text, sizeof text,
                          "OpenGL 1.5 or higher is required (your version is %s). Please "
                          "upgrade the driver of your video card.\n",
                          version.c_str());
            yox::DebugOutput(text);
            m_pOwnGL.reset();
            return 0;
        }
        if (!yox::YOXLoadGL()) {
            m_pOwnGL.reset();
            return 0;
        }
    }
    ApplyProjection();
    glEnable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_DEPTH_TEST);
    CreateBuffers();
    m_clips.clear();
    UpdateArea();
    Clear();
    LookUpBatchRenderCall();
    return 1;
}

// The host may register a system API "batch_render_call"; it then hears of every command
// executed, with the command's kind as its argument text. The context is asked again at
// each call, so a freed context is never reached.
void CYOXOpenGLESDC::LookUpBatchRenderCall() {
    CYOXContext* context = CYOXContext::GetCurrent();
    if (!context || !context->GetSystemBridge().FindSystemAPI("batch_render_call")) return;
    m_batchRenderCall = [context](const char* kind, int) {
        if (CYOXContext::IsAlive(context))
            context->GetSystemBridge().CallSystemAPI("batch_render_call", kind);
    };
}

void CYOXOpenGLESDC::ApplyProjection() {
    glViewport(0, 0, m_nWidth, m_nHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (!m_bInitGLed) glOrtho(0, m_nWidth, m_nHeight, 0, -kDepthRange, kDepthRange);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void CYOXOpenGLESDC::Resize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    Flush();
    m_nWidth = width;
    m_nHeight = height;
    m_clips.clear();
    UpdateArea();
    if (m_bDryRun) return;
    if (m_pOwnGL) m_pOwnGL->Resize(width, height);
    if (!MakeCurrent()) return;
    ApplyProjection();
    glEnable(GL_BLEND);
    m_clips.clear();
    UpdateArea();
    Clear();
}

void CYOXOpenGLESDC::CreateBuffers() {
    if (m_buffers[0] || !glGenBuffers) return;
    glGenBuffers(3, m_buffers);
    for (int i = 0; i < 3; ++i) {
        glBindBuffer(GL_ARRAY_BUFFER, m_buffers[i]);
        glBufferData(GL_ARRAY_BUFFER, kBufferBytes[i], nullptr, GL_DYNAMIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void CYOXOpenGLESDC::ReleaseBuffers() {
    if (!m_buffers[0]) return;
    if (glGetString(GL_VERSION) && glDeleteBuffers) glDeleteBuffers(3, m_buffers);
    m_buffers[0] = m_buffers[1] = m_buffers[2] = 0;
}

void CYOXOpenGLESDC::ResetState() {
    m_buffers[0] = m_buffers[1] = m_buffers[2] = 0;  // the old context took them along
    CreateBuffers();
}

void CYOXOpenGLESDC::Clear() {
    if (m_bDryRun) return;
    if (CfgBool("IsEditTool"))
        glClearColor(192 / 255.0f, 0.0f, 192 / 255.0f, 1.0f);
    else
        glClearColor(192 / 255.0f, 192 / 255.0f, 192 / 255.0f, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void CYOXOpenGLESDC::BeginScene() {
    CYOXProfileSection profile("BeginScene");
    m_nFrameVertices = 0;
    m_nFrameCommands = 0;
    if (m_bDryRun) return;
    if (!m_bInitGLed) MakeCurrent();
    glClearColor(192 / 255.0f, 192 / 255.0f, 192 / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    if (CfgBool("IsBlendDestop")) {
        CYOXContext* context = CYOXContext::GetCurrent();
        IYOXTexture* desktop =
            context ? context->GetTextureMgr().FindTexture("___destop") : nullptr;
        if (ITextureObject* t = desktop ? desktop->GetTextureObject() : nullptr) {
            YOXRect r;
            t->GetImageRect(r);
            DrawImage(t, r, {0, r.Width(), 0, r.Height()}, kYOXWhite);
        }
    }
}

void CYOXOpenGLESDC::EndScene() {
    CYOXProfileSection profile("EndScene");
    Flush();
    if (IYOXCoreCfg* cfg = Cfg()) cfg->SetInt("batch_count", nullptr, m_nFrameVertices);
    m_nLastFrameVertices = m_nFrameVertices;
    m_nLastFrameCommands = m_nFrameCommands;
    m_nFrameVertices = 0;
    m_nFrameCommands = 0;
}

int CYOXOpenGLESDC::Flip() {
    CYOXProfileSection profile("Flip");
    if (CfgBool("IsNotActive")) return 1;
    if (m_host.swapBuffers) m_host.swapBuffers();
    m_invalid = {};
    m_lastInvalid = {};
    m_bDirty = false;
    return 0;
}

void CYOXOpenGLESDC::ExecuteBatch() {
    CYOXGLBatch& batch = *m_pBatch;
    const int count = batch.GetCount();
    if (count == 0) return;
    CYOXProfileSection profile("BatchRender");
    const auto& commands = batch.GetCommands();
    if (m_bDryRun) {
        if (m_batchRenderCall)
            for (const YOXDrawCommand& c : commands)
                m_batchRenderCall(c.kind == YOX_PRIM_TEXTURED ? "texture"
                                  : c.kind == YOX_PRIM_LINES  ? "line"
                                                              : "rect",
                                  0);
        m_nFrameVertices += count;
        m_nFrameCommands += static_cast<int>(commands.size());
        batch.Reset();
        return;
    }
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    if (CfgBool("IsAutoScale")) {
        IYOXCoreCfg* cfg = Cfg();
        // Exactly the offsets: the views map the pointer back with the same offsets, and
        // one pixel less would hide the design's left and top edge and put every window
        // one pixel away from where it is hit.
        const float ox = float(cfg->GetInt("nAutoOffsetX"));
        const float oy = float(cfg->GetInt("nAutoOffsetY"));
        glTranslatef(ox, m_bFlip ? -oy : oy, 0);
        glScalef(cfg->GetFloat("fAutoScaleX", nullptr, nullptr, 1.0f),
                 cfg->GetFloat("fAutoScaleY", nullptr, nullptr, 1.0f), 1);
    }
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    if (!m_bFlip && m_buffers[0]) {
        const void* data[3] = {batch.positions, batch.texcoords, batch.colours};
        const int bytes[3] = {count * 3 * 2, count * 2 * 4, count * 4 * 4};
        for (int i = 0; i < 3; ++i) {
            glBindBuffer(GL_ARRAY_BUFFER, m_buffers[i]);
            glBufferSubData(GL_ARRAY_BUFFER, 0, bytes[i], data[i]);
        }
        glBindBuffer(GL_ARRAY_BUFFER, m_buffers[0]);
        glVertexPointer(3, GL_SHORT, 0, nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffers[1]);
        glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffers[2]);
        glColorPointer(4, GL_FLOAT, 0, nullptr);
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glVertexPointer(3, GL_SHORT, 0, batch.positions);
        glTexCoordPointer(2, GL_FLOAT, 0, batch.texcoords);
        glColorPointer(4, GL_FLOAT, 0, batch.colours);
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    int first = 0;
    int64_t boundTexture = -1, blend = -1;
    CWindowMap windowMap;
    for (const YOXDrawCommand& c : commands) {
        if (c.kind == YOX_PRIM_TEXTURED) {
            glEnable(GL_TEXTURE_2D);
            if (c.texture != boundTexture) {
                glBindTexture(GL_TEXTURE_2D, c.texture);
                boundTexture = c.texture;
            }
        } else {
            glDisable(GL_TEXTURE_2D);
        }
        if (c.blend != blend) {
            const BlendFactors& f = kBlendTable[c.blend < BM_COUNT ? int{c.blend} : int{BM_BLEND}];
            glBlendFunc(f.src, f.dst);
            if (c.blend == BM_XOR_DEST)
                glColor4ub(YOXColorR(m_xorColour), YOXColorG(m_xorColour), YOXColorB(m_xorColour),
                           YOXColorA(m_xorColour));
            blend = c.blend;
        }
        if (m_batchRenderCall)
            m_batchRenderCall(c.kind == YOX_PRIM_TEXTURED ? "texture"
                              : c.kind == YOX_PRIM_LINES  ? "line"
                                                          : "rect",
                              0);
        if (c.kind == YOX_PRIM_LINES) {
            // The scissor keeps wide lines inside their clip across their width too.
            if (!windowMap.IsLoaded()) windowMap.Load();
            const double top = m_bFlip ? m_nHeight - c.clip.top : c.clip.top;
            const double bottom = m_bFlip ? m_nHeight - c.clip.bottom : c.clip.bottom;
            windowMap.Scissor(c.clip.left, top, c.clip.right, bottom);
            glEnable(GL_SCISSOR_TEST);
            // Integer end points sit on pixel corners. Moved just past the pixel's centre
            // (exactly onto it the rasteriser's tie rules would decide), a line covers
            // the pixels from its first point up to, not including, its last, and each
            // step's other coordinate is the nearest pixel, as the software context draws.
            glLineWidth(static_cast<GLfloat>(c.param));
            glPushMatrix();
            constexpr float shift = 0.5f + 1.0f / 256;
            glTranslatef(shift, shift, 0);
            glDrawArrays(GL_LINES, first, c.count);
            glPopMatrix();
            glDisable(GL_SCISSOR_TEST);
        } else {
            glDrawArrays(GL_TRIANGLES, first, c.count);
        }
        first += c.count;
    }
    m_nFrameVertices += count;
    m_nFrameCommands += static_cast<int>(commands.size());
    batch.Reset();
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisable(GL_TEXTURE_2D);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glPopMatrix();
    glFlush();
}
