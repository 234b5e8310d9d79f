#pragma once
// CYOXOpenGLESDC ("OpenGLESDC"): the OpenGL batch renderer. Drawing never reaches OpenGL
// directly: primitives append vertices to the batch (CYOXGLBatch), and the batch is
// executed in one pass when it is full and at the end of the frame, one draw call per
// run of equal state.
//
// Geometry is clipped on the CPU against the clip stack (so clipping never breaks a
// run), and the colour and transform stacks are applied to the vertices as they are
// appended. Fixed-function OpenGL 1.5: vertex buffer objects, or client arrays when y is
// flipped for a Cocos2D-style host.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/YOXHandle.h"
#include "graphics/CYOXDC.h"
#include "graphics/CYOXDCHost.h"
#include "graphics/CYOXGLBatch.h"

class YOXHeadlessGL;
struct YOXVertexRecord;

class CYOXOpenGLESDC final : public CYOXDC {
public:
    // Called for every command executed: ("texture" | "line" | "rect", 0). Init installs
    // the system API "batch_render_call" of the current engine context when it exists.
    using BatchRenderCall = std::function<void(const char* kind, int arg)>;

    CYOXOpenGLESDC();
    ~CYOXOpenGLESDC() override;
    using CYOXDC::FillRect;

    void PushClipRect(const YOXRect& rect, bool replace) override;
    void PopClipRect() override;
    void GetClipRect(YOXRect& out) override { out = CurrentClip(); }

    int SetBlendMode(int mode) override;
    int GetBlendMode() override { return m_nBlendMode; }
    void SetXorColor(YOXColor colour) override { m_xorColour = colour; }

    void InvalidateRect(const YOXRect& rect, bool keepAccumulated) override;
    void GetInvalidateRect(YOXRect& out) override { out = m_invalid; }
    void GetLastInvalidateRect(YOXRect& out) override { out = m_lastInvalid; }
    void SetInvalidate(bool ignore) override { m_bIgnoreInvalidate = ignore; }
    int IsDirty() override { return m_bDirty ? 1 : 0; }
    void RequestRedraw() override;

    int DrawImage(ITextureObject* texture, const YOXRect& source, const YOXRect& target,
                  YOXColor colour) override;
    int DrawImageOutlined(ITextureObject* texture, const YOXRect& source, const YOXRect& target,
                          YOXColor outline, YOXColor colour) override;
    int DrawImageScaled(ITextureObject* texture, const YOXRect& source, const YOXRect& target,
                        YOXColor colour) override;
    int DrawImageRotated(ITextureObject* texture, const YOXRect& source, const YOXRect& target,
                         YOXColor colour, float angle) override;
    // Quads that lie inside the clip area go straight into the vertex arrays; the others
    // (and all of them under a scaling transform) take the generic path.
    int DrawSpriteQuads(ITextureObject* texture, const YOXRect& source, const YOXSpriteQuad* quads,
                        int count) override;

    int IsRecordValid(YOXRecordHandle handle) override;
    YOXRecordHandle CreateRecord() override;
    void DeleteRecord(YOXRecordHandle handle) override;
    void BeginRecord(YOXRecordHandle handle) override;
    void EndRecord(YOXRecordHandle handle) override;
    void DrawRecord(YOXRecordHandle handle) override;

    int DrawRect(const YOXRect& rect, YOXColor colour) override;
    int FillRect(const YOXRect& rect, YOXColor topLeft, YOXColor topRight, YOXColor bottomRight,
                 YOXColor bottomLeft) override;
    int SetPixel(const YOXPoint& point, YOXColor colour) override;
    int DrawHLine(const YOXPoint& point, int length, YOXColor colour) override;
    int DrawVLine(const YOXPoint& point, int length, YOXColor colour) override;
    int DrawLine(const YOXPoint& from, const YOXPoint& to, YOXColor colour) override;
    int SetLineWidth(int width) override;
    int GetLineWidth() override { return m_nLineWidth; }
    int DrawEllipse(const YOXRect& rect, YOXColor colour) override;
    int FillEllipse(const YOXRect& rect, YOXColor colour) override;

    int PushColor(YOXColor colour) override;
    int PopColor(YOXColor* out) override;
    YOXColor GetColor() override { return m_colour; }
    int PushTransform(int x, int y, float scaleX, float scaleY) override;
    int PopTransform() override;

    void Clear() override;
    void BeginScene() override;
    void EndScene() override;
    int Flip() override;

    // Without a host (or without its makeCurrent) the context makes its own offscreen
    // OpenGL context (EGL, framebuffer object) unless "IsInitGLed" says the caller has
    // made one current.
    int Init(int width, int height, CYOXDCHost* host) override;
    void ReleaseBuffers() override;
    void Resize(int width, int height) override;
    int GetWidth() override { return m_nWidth; }
    int GetHeight() override { return m_nHeight; }
    void SetDepth(float depth) override {
        m_fDepth = depth;
        m_nDepthZ = static_cast<int16_t>(std::clamp(depth, -32768.0f, 32767.0f));
    }
    float GetDepth() override { return m_fDepth; }
    void ResetState() override;
    bool IsOpenGL() const override { return true; }

    // ---- Batch access (tests, benchmarks, tools).
    const CYOXGLBatch& GetBatch() const { return *m_pBatch; }
    // Closes the open run and executes the batch.
    void Flush();
    // Vertices executed since BeginScene.
    int GetFrameVertexCount() const { return m_nFrameVertices; }
    // Commands executed since BeginScene.
    int GetFrameCommandCount() const { return m_nFrameCommands; }
    // The same counts of the last frame ended by EndScene.
    int GetLastFrameVertexCount() const { return m_nLastFrameVertices; }
    int GetLastFrameCommandCount() const { return m_nLastFrameCommands; }
    void SetBatchRenderCall(BatchRenderCall call) { m_batchRenderCall = std::move(call); }
    // When set (before Init), OpenGL is never called: Init only takes the size and the
    // batch is only counted and emptied on execution (benchmarks of the appending cost,
    // tests of the command list without a rendering context).
    void SetDryRun(bool dryRun) { m_bDryRun = dryRun; }
    // The offscreen context made by Init, if any.
    YOXHeadlessGL* GetOwnContext() const { return m_pOwnGL.get(); }

private:
    struct Transform {
        float offsetX = 0, offsetY = 0, originX = 0, originY = 0, scaleX = 1, scaleY = 1;
    };

    YOXRect CurrentClip() const;
    // Current clip limited to the range vertex positions can hold.
    const YOXRect& DrawArea() const { return m_area; }
    bool IsIdentityTransform() const { return m_bIdentity; }
    void UpdateIdentity();
    // Target rectangle through the current transform (rounded to pixels).
    YOXRect TransformRect(const YOXRect& r) const;
    YOXPoint TransformPoint(const YOXPoint& p) const;
    // Room for vertices (executing the batch first when it is full), then the run state.
    void Prepare(int vertices, uint8_t kind, uint32_t texture);
    // Texture coordinates are texels times these reciprocals of the allocated size.
    void SelectTexture(ITextureObject* texture, uint32_t name);
    void PutVertex(int index, float x, float y, float u, float v, YOXColor colour);
    // Six vertices of an axis-aligned quad (two triangles) at index, pixel corners
    // (l, t)-(r, b); corner colours top-left, top-right, bottom-right, bottom-left.
    void PutQuad(int index, int l, int t, int r, int b, float u0, float v0, float u1, float v1,
                 YOXColor tl, YOXColor tr, YOXColor br, YOXColor bl);
    void UpdateArea();
    int AppendQuad(ITextureObject* texture, const YOXRect& target, float sl, float sr, float st,
                   float sb, YOXColor colour);
    int AppendSpan(int y, int x0, int x1, YOXColor colour, const YOXRect& area);
    void ExecuteBatch();
    void SaveOpenRecords();
    void ApplyProjection();
    bool MakeCurrent();
    void CreateBuffers();
    void LookUpBatchRenderCall();
    IYOXCoreCfg* Cfg() const;
    bool CfgBool(const char* name) const;

    std::unique_ptr<CYOXGLBatch> m_pBatch;
    CYOXDCHost m_host;
    std::unique_ptr<YOXHeadlessGL> m_pOwnGL;
    int m_nWidth = 0;
    int m_nHeight = 0;
    bool m_bFlip = false;
    bool m_bInitGLed = false;
    bool m_bDryRun = false;
    float m_fDepth = 0;
    int16_t m_nDepthZ = 0;
    YOXRect m_area;  // DrawArea(), kept up to date
    YOXColor m_colour = kYOXWhite;
    int m_nBlendMode = BM_REPLACE;
    int m_nLineWidth = 1;
    YOXColor m_xorColour = 0;
    std::vector<YOXRect> m_clips;
    std::vector<YOXColor> m_colours;
    Transform m_transform;
    bool m_bIdentity = true;
    std::vector<Transform> m_transforms;
    YOXRect m_invalid;
    YOXRect m_lastInvalid;
    bool m_bDirty = false;
    bool m_bIgnoreInvalidate = false;
    unsigned m_buffers[3] = {0, 0, 0};
    // The texture last drawn and its reciprocal sizes (forgotten at every batch execution).
    uint32_t m_nTexName = 0;
    int m_nTexW = 0, m_nTexH = 0;
    float m_fInvTexW = 1, m_fInvTexH = 1;
    int m_nFrameVertices = 0;
    int m_nFrameCommands = 0;
    int m_nLastFrameVertices = 0;
    int m_nLastFrameCommands = 0;
    BatchRenderCall m_batchRenderCall;
    // Vertex records.
    YOXHandle<YOXVertexRecord> m_records;
    std::vector<std::unique_ptr<YOXVertexRecord>> m_recordStore;
    std::vector<YOXRecordHandle> m_openRecords;
};
