#pragma once
// "Particle": an emitter at the centre of its rectangle, stepped by a 100 ms timer and
// described by a ".psi" parameter record. "Animate": a frame animation over numbered
// images of an image set. "EffectLogic": stored effect records kept as they are.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/CYOXString.h"
#include "graphics/Sprite.h"
#include "render/IRender.h"
#include "render/YOXParticleSystem.h"

class CRenderObject_Particle final : public IRender {
public:
    CRenderObject_Particle();
    ~CRenderObject_Particle() override;
    const char* GetID() const override { return "Particle"; }
    // Stored form: psiFile, the record (nested message), the sprite, IsLoaded,
    // IsMoveParticle, IsUpdateAllway.
    void Serial(CIArchive& ar) override;
    void DeclareProperties(CIEditHook* sink) override;
    void Render(CYOXDC* dc, const YOXRect& rect) override;

    // "LoadPsi", "SavePsi", "Timer".
    void DoCommand(const char* command);
    // Reads psiFile into the system; false when it cannot be opened or is damaged.
    bool LoadPsi();
    bool SavePsi();
    void StartTimer();
    void KillTimer();
    uint32_t GetTimer() const { return m_hTimer; }

    CYOXString psiFile;
    YOXParticleSystem system;
    Sprite sprite;
    int32_t IsLoaded = 0;
    int32_t IsMoveParticle = 1;
    int32_t IsUpdateAllway = 0;

private:
    void SerialInfo(CIArchive& ar);
    void FireAtOwnerCentre();
    void OnParticleUpdate(const char*, CYOXWindow*, CYOXMessage&, CYOXWindow*);
    void OnLoad(const char*, CYOXWindow*, CYOXMessage&, CYOXWindow*);
    void OnFireParticle(const char*, CYOXWindow*, CYOXMessage&, CYOXWindow*);
    void OnShow(const char*, CYOXWindow*, CYOXMessage&, CYOXWindow*);
    void OnHide(const char*, CYOXWindow*, CYOXMessage&, CYOXWindow*);
    void OnZoom(const char*, CYOXWindow*, CYOXMessage& msg, CYOXWindow*);
    static void OnCommand(void* self, const char* text, void*, CYOXMessage*);

    uint32_t m_hTimer = 0;
};

class CRenderObject_Animate final : public IRender {
public:
    enum Mode : int { Loops = 0, PingPong = 1, Once = 2 };

    CRenderObject_Animate();
    const char* GetID() const override { return "Animate"; }
    // Stored form: PlayMode, FrameCount, Image, Start, Delay, the sprite.
    void Serial(CIArchive& ar) override;
    void DeclareProperties(CIEditHook* sink) override;
    void Render(CYOXDC* dc, const YOXRect& rect) override;
    // The frame step of one draw (without drawing).
    void Advance();

    int32_t PlayMode = Loops;
    int32_t Current = 0;
    int32_t Delay = 1;
    uint32_t FrameCount = 1;
    CYOXString Image;
    int32_t ImageIndex = 0;
    int32_t Start = 1;
    Sprite sprite;
};

struct YOXEffectRecord {
    CYOXString name[3];
    float value[2] = {0, 0};
    int32_t nInt = 30;
    uint32_t nUInt = 0;
    int32_t nCached = -1;  // not stored
    std::vector<std::pair<int32_t, CYOXString>> lists[2];
};

class CRenderObject_Effect final : public IRender {
public:
    CRenderObject_Effect();
    const char* GetID() const override { return "EffectLogic"; }
    // Stored form: count, then per record three strings, two floats, int, uint32, and two
    // lists (count, then per pair int and string).
    void Serial(CIArchive& ar) override;
    void DeclareProperties(CIEditHook* sink) override;
    void Render(CYOXDC*, const YOXRect&) override {}
    int IsRender() override { return 0; }

    std::vector<YOXEffectRecord> effects;

private:
    void OnLoad(const char*, CYOXWindow*, CYOXMessage&, CYOXWindow*) {}
};
