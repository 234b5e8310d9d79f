/*
 * Implements three render objects. Particle drives a particle system from a parameter record that
 * it loads from or saves to a .psi file. On every draw it moves the emitter to the centre of its
 * layout rectangle and fires it. A repeating OnParticleUpdate timer steps the system; OnLoad,
 * OnShow and OnFireParticle start that timer, and OnHide or the destructor kill it. Animate sets
 * its sprite's image name to a numbered frame on each draw, according to its play mode and delay.
 * EffectLogic only stores and reloads effect records and declares no editable fields beyond the
 * base ones.
 */
#include "render/CRenderObject_Particle.h"

#include <algorithm>
#include <cstdio>

#include "common/CIArchive.h"
#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "graphics/CYOXDC.h"
#include "property/CIEditHook.h"
#include "services/CFileSystem.h"
#include "services/CYOXTimerSystem.h"
#include "window/CYOXWindow.h"

namespace {

constexpr const char* kBool = "false|true|";
// kUpdateStep is kUpdateInterval divided by 1000; keep the two in that ratio when changing either
// one.
constexpr int kUpdateInterval = 100;
constexpr float kUpdateStep = 0.1f;
// A stored list never claims more entries than this.
constexpr int32_t kMaxStoredCount = 1 << 20;

}  // namespace

// ---- Particle.

CRenderObject_Particle::CRenderObject_Particle() {
    SetPropertySink(ClassSink<CRenderObject_Particle>());
    LayoutRect.nRightSide = ALIGNED_RIGHT;
    LayoutRect.nBottomSide = ALIGNED_BOTTOM;
    // OnParticleUpdate is also the message name StartTimer hands to the timer system, so the timer
    // ticks arrive through this handler.
    RegisterHandler("OnParticleUpdate", Bind<&CRenderObject_Particle::OnParticleUpdate>());
    RegisterHandler("OnLoad", Bind<&CRenderObject_Particle::OnLoad>());
    RegisterHandler("OnFireParticle", Bind<&CRenderObject_Particle::OnFireParticle>());
    RegisterHandler("OnShow", Bind<&CRenderObject_Particle::OnShow>());
    RegisterHandler("OnHide", Bind<&CRenderObject_Particle::OnHide>());
    RegisterHandler("OnZoom", Bind<&CRenderObject_Particle::OnZoom>());
}

CRenderObject_Particle::~CRenderObject_Particle() {
    // Releases the timer handle StartTimer created, if there is one.
    KillTimer();
}

void CRenderObject_Particle::SerialInfo(CIArchive& ar) {
    YOXParticleInfo& I = system.info;
    CYOXMessage inner;
    // Reads or writes every record field through archive a in a fixed order and stops at the first
    // failed field, which leaves the later fields as they were. Colours go alpha, red, green,
    // blue.
    auto fields = [&](CIArchive& a) {
        if (!(a.Serial(I.nEmission) && a.Serial(I.fLifetime) && a.Serial(I.fParticleLifeMin) &&
              a.Serial(I.fParticleLifeMax) && a.Serial(I.fDirection) && a.Serial(I.fSpread) &&
              a.SerialBool(I.bRelative)))
            return;
        for (float* f : {&I.fSpeedMin,
                         &I.fSpeedMax,
                         &I.fGravityMin,
                         &I.fGravityMax,
                         &I.fRadialAccelMin,
                         &I.fRadialAccelMax,
                         &I.fTangentialAccelMin,
                         &I.fTangentialAccelMax,
                         &I.fSizeStart,
                         &I.fSizeEnd,
                         &I.fSizeVar,
                         &I.fSpinStart,
                         &I.fSpinEnd,
                         &I.fSpinVar,
                         &I.colColorStart.a,
                         &I.colColorStart.r,
                         &I.colColorStart.g,
                         &I.colColorStart.b,
                         &I.colColorEnd.a,
                         &I.colColorEnd.r,
                         &I.colColorEnd.g,
                         &I.colColorEnd.b,
                         &I.fColorVar,
                         &I.fAlphaVar})
            if (!a.Serial(*f)) return;
    };
    // The record travels as one nested message. When storing, the fields are written into inner
    // first and the message is then written to ar. When loading, the whole message is read before
    // its fields are taken from it, and a failed message read leaves the record untouched.
    if (ar.IsStoring()) {
        fields(inner);
        ar.SerialMessage(inner);
    } else if (ar.SerialMessage(inner)) {
        fields(inner);
    }
}

void CRenderObject_Particle::Serial(CIArchive& ar) {
    // A failed psiFile read or write ends the whole call. SerialInfo returns nothing, so the
    // sprite is always attempted once psiFile has succeeded.
    if (!ar.SerialString(psiFile)) return;
    SerialInfo(ar);
    if (!sprite.Serial(ar)) return;
    // The three flags are chained with &&, so the first failure skips the rest.
    ar.SerialUIBoolean(IsLoaded) && ar.SerialUIBoolean(IsMoveParticle) &&
        ar.SerialUIBoolean(IsUpdateAllway);
}

// Static callback for the editor's command buttons: self is the this pointer given to BeginGroup,
// and text is one of the listed command names.
void CRenderObject_Particle::OnCommand(void* self, const char* text, void*, CYOXMessage*) {
    if (self) static_cast<CRenderObject_Particle*>(self)->DoCommand(text);
}

void CRenderObject_Particle::DeclareProperties(CIEditHook* sink) {
    if (!sink) return;
    // The command list LoadPsi|SavePsi|Timer| holds exactly the strings DoCommand matches.
    sink->BeginGroup(this, "Particle", PK_COMMANDS, "LoadPsi|SavePsi|Timer|", &OnCommand, this);
    sink->PushGroup();
    DeclareBase(sink);
    sprite.DeclareProperties(sink, "Sprite");
    sink->EditString(&psiFile, "psiFile", PK_FILE, "*.psi");
    sink->EditBOOL(&IsLoaded, "IsLoaded", PK_CHOICE_INDEX, kBool);
    sink->EditBOOL(&IsMoveParticle, "IsMoveParticle", PK_CHOICE_INDEX, kBool);
    sink->EditBOOL(&IsUpdateAllway, "IsUpdateAllway", PK_CHOICE_INDEX, kBool);
    YOXParticleInfo& I = system.info;
    // The record's fields form a nested Info group inside the Particle group; each PushGroup is
    // matched by a PopGroup further down.
    sink->BeginGroup(&I, "Info", PK_COMMANDS);
    sink->PushGroup();
    sink->EditInt(&I.nEmission, "nEmission", PK_SLIDER, "0:1000");
    struct F {
        float* v;
        const char* name;
        const char* range;
    };
    const F first[] = {{&I.fLifetime, "fLifetime", "0:100:10"},
                       {&I.fParticleLifeMin, "fParticleLifeMin", "0:100:20"},
                       {&I.fParticleLifeMax, "fParticleLifeMax", "0:100:20"},
                       {&I.fDirection, "fDirection", "0:6282:1000"},
                       {&I.fSpread, "fSpread", "0:6282:1000"}};
    for (const F& f : first)
        sink->EditFloat(f.v, "%f", f.name, PK_SLIDER, f.range);
    sink->EditBool(&I.bRelative, "bRelative", PK_CHOICE_TEXT, kBool);
    const F second[] = {{&I.fSpeedMin, "fSpeedMin", "-10:10"},
                        {&I.fSpeedMax, "fSpeedMax", "-10:10"},
                        {&I.fGravityMin, "fGravityMin", "-3000:3000:100"},
                        {&I.fGravityMax, "fGravityMax", "-3000:3000:100"},
                        {&I.fRadialAccelMin, "fRadialAccelMin", "-3000:3000:100"},
                        {&I.fRadialAccelMax, "fRadialAccelMax", "-3000:3000:100"},
                        {&I.fTangentialAccelMin, "fTangentialAccelMin", "-3000:3000:100"},
                        {&I.fTangentialAccelMax, "fTangentialAccelMax", "-3000:3000:100"},
                        {&I.fSizeStart, "fSizeStart", "1:1000:100"},
                        {&I.fSizeEnd, "fSizeEnd", "1:1000:100"},
                        {&I.fSizeVar, "fSizeVar", "0:100:100"},
                        {&I.fSpinStart, "fSpinStart", "1:1000:100"},
                        {&I.fSpinEnd, "fSpinEnd", "1:1000:100"},
                        {&I.fSpinVar, "fSpinVar", "0:100:100"}};
    for (const F& f : second)
        sink->EditFloat(f.v, "%f", f.name, PK_SLIDER, f.range);
    // Both colours get the same four sliders, each colour in its own read-only subgroup.
    for (auto [c, name] :
         {std::pair{&I.colColorStart, "colorStart"}, std::pair{&I.colColorEnd, "colorEnd"}}) {
        sink->BeginGroup(c, name, PK_READONLY);
        sink->PushGroup();
        sink->EditFloat(&c->r, "%f", "red", PK_SLIDER, "0:100:100");
        sink->EditFloat(&c->g, "%f", "green", PK_SLIDER, "0:100:100");
        sink->EditFloat(&c->b, "%f", "blue", PK_SLIDER, "0:100:100");
        sink->EditFloat(&c->a, "%f", "alpha", PK_SLIDER, "0:100:100");
        sink->PopGroup();
    }
    sink->EditFloat(&I.fColorVar, "%f", "fColorVar", PK_SLIDER, "0:100:100");
    sink->EditFloat(&I.fAlphaVar, "%f", "fAlphaVar", PK_SLIDER, "0:100:100");
    sink->PopGroup();
    // fInitAngleDelta and fUpdSpeed belong to the system rather than the record, so they sit
    // outside Info and neither Serial nor SavePsi writes them.
    sink->EditFloat(&system.fInitAngleDelta, "%f", "fInitAngleDelta", PK_SLIDER, "0:6283:1000");
    sink->EditFloat(&system.fUpdSpeed, "%f", "fUpdSpeed", PK_SLIDER, "0:1000:1");
    sink->PopGroup();
}

void CRenderObject_Particle::DoCommand(const char* command) {
    const std::string_view cmd = command ? command : "";
    // LoadPsi only clears IsLoaded; the next Render then calls LoadPsi itself. Unknown commands
    // and null text do nothing.
    if (cmd == "LoadPsi")
        IsLoaded = 0;
    else if (cmd == "SavePsi")
        SavePsi();
    else if (cmd == "Timer")
        StartTimer();
}

bool CRenderObject_Particle::LoadPsi() {
    CYOXContext* context = CYOXContext::GetCurrent();
    // Fails without touching the system when there is no context or no file name.
    if (!context || psiFile.empty()) return false;
    CFileSystem& fs = context->GetFileSystem();
    YOXFilePtr file = fs.OpenResource(psiFile.view(), true);
    if (!file) return false;
    uint8_t bytes[kParticleInfoSize];
    // The file must hold at least one full record. A short read, or a record YOXReadParticleInfo
    // rejects, returns false and leaves system.info unchanged.
    const int got = file->Read(bytes, static_cast<int>(sizeof bytes));
    fs.Close(file);
    YOXParticleInfo info;
    if (got != static_cast<int>(sizeof bytes) || !YOXReadParticleInfo(bytes, sizeof bytes, info))
        return false;
    // spriteSlot is not taken from the file; the current slot is kept across the reload.
    info.spriteSlot = system.info.spriteSlot;
    system.info = info;
    return true;
}

bool CRenderObject_Particle::SavePsi() {
    CYOXContext* context = CYOXContext::GetCurrent();
    if (!context || psiFile.empty()) return false;
    CFileSystem& fs = context->GetFileSystem();
    // Opens for binary writing, which replaces any existing content, then writes the full
    // fixed-size record. Returns true only when every byte was written.
    YOXFilePtr file = fs.Open(psiFile.view(), "wb");
    if (!file) return false;
    uint8_t bytes[kParticleInfoSize];
    YOXWriteParticleInfo(system.info, bytes);
    const int put = file->Write(bytes, static_cast<int>(sizeof bytes));
    fs.Close(file);
    return put == static_cast<int>(sizeof bytes);
}

void CRenderObject_Particle::StartTimer() {
    // Killing first keeps at most one live timer per object. Without an owner window no timer is
    // created and m_hTimer stays 0.
    KillTimer();
    CYOXTimerSystem* timers = CYOXTimerSystem::Instance();
    if (timers && GetOwner())
        m_hTimer = timers->SetTimer(GetOwner(), "OnParticleUpdate", kUpdateInterval, -1, 1);
}

void CRenderObject_Particle::KillTimer() {
    // An m_hTimer of 0 means no timer, so repeated calls do nothing.
    if (!m_hTimer) return;
    if (CYOXTimerSystem* timers = CYOXTimerSystem::Instance()) timers->KillTimer(m_hTimer);
    m_hTimer = 0;
}

void CRenderObject_Particle::FireAtOwnerCentre() {
    if (CYOXWindow* owner = GetOwner()) {
        const YOXPoint c = owner->GetRect().Center();
        // Fires at the centre of the owner's rectangle, whereas Render uses the centre of the
        // layout rectangle.
        system.FireAt(static_cast<float>(c.x), static_cast<float>(c.y));
    }
}

void CRenderObject_Particle::Render(CYOXDC* dc, const YOXRect& rect) {
    // LoadPsi is retried on every draw until it succeeds. If it keeps failing but OnLoad or
    // OnFireParticle has already set the sprite, drawing still goes on with the current record.
    if (!IsLoaded || !system.sprite) {
        if (LoadPsi()) {
            system.sprite = &sprite;
            IsLoaded = 1;
        }
    }
    if (!system.sprite) return;
    const YOXRect R = LayoutRect.GetRect(rect);
    // The width is taken in 64 bits so that right - left cannot overflow. For example, left 10 and
    // right 110 give cx = 10 + 50 = 60.
    const float cx = static_cast<float>(R.left + ((int64_t{R.right} - R.left) >> 1));
    const float cy = static_cast<float>(R.top + ((int64_t{R.bottom} - R.top) >> 1));
    // Each draw moves the emitter to the current centre and fires again, so the emitter follows
    // layout changes.
    system.MoveTo(cx, cy, IsMoveParticle != 0);
    system.Fire();
    system.Render(dc, R);
}

void CRenderObject_Particle::OnParticleUpdate(const char*, CYOXWindow* window, CYOXMessage&,
                                              CYOXWindow*) {
    CYOXWindow* owner = window ? window : GetOwner();
    // Unless IsUpdateAllway is set, a tick is skipped when there is no owner, when the owner is
    // hidden, or when this object's IsVisible is 0.
    if (!IsUpdateAllway && (!owner || !owner->IsVisible() || !IsVisible)) return;
    system.FixedUpdate(kUpdateStep);
    // Asks the owner to repaint so that the stepped particles are drawn.
    if (owner) owner->Invalidate();
}

void CRenderObject_Particle::OnLoad(const char*, CYOXWindow* window, CYOXMessage&, CYOXWindow*) {
    // Points the system at this object's sprite before firing; Render skips drawing while
    // system.sprite is null.
    system.sprite = &sprite;
    CYOXWindow* owner = window ? window : GetOwner();
    if (owner && owner->IsVisible()) {
        StartTimer();
        FireAtOwnerCentre();
    }
}

void CRenderObject_Particle::OnFireParticle(const char*, CYOXWindow*, CYOXMessage&, CYOXWindow*) {
    system.sprite = &sprite;
    StartTimer();
    FireAtOwnerCentre();
}

void CRenderObject_Particle::OnShow(const char*, CYOXWindow*, CYOXMessage&, CYOXWindow*) {
    StartTimer();
    FireAtOwnerCentre();
}

void CRenderObject_Particle::OnHide(const char*, CYOXWindow*, CYOXMessage&, CYOXWindow*) {
    // Stops both the timer and the system; OnShow restarts both.
    KillTimer();
    system.Stop();
}

void CRenderObject_Particle::OnZoom(const char*, CYOXWindow*, CYOXMessage& msg, CYOXWindow*) {
    float factor = 1.0f;
    // A message without a float leaves factor at 1. The sprite's scale is multiplied, so zooms
    // accumulate, while system.fScale only takes the latest factor.
    msg.SerialFloat(factor);
    sprite.fScaleX *= factor;
    sprite.fScaleY *= factor;
    system.fScale = factor;
}

// ---- Animate.

CRenderObject_Animate::CRenderObject_Animate() {
    SetPropertySink(ClassSink<CRenderObject_Animate>());
    LayoutRect.nRightSide = ALIGNED_RIGHT;
    LayoutRect.nBottomSide = ALIGNED_BOTTOM;
}

void CRenderObject_Animate::Serial(CIArchive& ar) {
    // The fields are chained with &&, so a failure stops before the sprite. Current and ImageIndex
    // are not stored, so after loading they keep whatever the object already held.
    if (ar.Serial(PlayMode) && ar.Serial(FrameCount) && ar.SerialString(Image) &&
        ar.Serial(Start) && ar.Serial(Delay))
        sprite.Serial(ar);
}

void CRenderObject_Animate::DeclareProperties(CIEditHook* sink) {
    if (!sink) return;
    sink->BeginGroup(this, "Animate", PK_COMMANDS);
    sink->PushGroup();
    DeclareBase(sink);
    sink->EditInt(&PlayMode, "PlayMode", PK_CHOICE_INDEX, "Loops|PingPong|Once|");
    sink->EditInt(&Current, "Current", PK_EDIT);
    sink->EditString(&Image, "Image", PK_EDIT);
    sink->EditInt(&ImageIndex, "ImageIndex", PK_READONLY);
    sink->EditInt(&Start, "Start", PK_EDIT);
    sink->EditUInt(&FrameCount, "FrameCount", PK_EDIT);
    sink->EditInt(&Delay, "Delay", PK_EDIT);
    sprite.DeclareProperties(sink, "Sprite");
    sink->PopGroup();
}

void CRenderObject_Animate::Advance() {
    // A Delay of 0 or less freezes the frame. Otherwise Current counts draws and the frame changes
    // when Current reaches Delay. With Delay 1 the frame changes on every second draw: Current
    // goes 0 to 1, then it is reset and the frame steps.
    if (Delay <= 0) return;
    if (Current < Delay) {
        ++Current;
        return;
    }
    Current = 0;
    const int64_t count = FrameCount;
    int64_t number = 0;
    // Trace with Start 1 and FrameCount 3. Loops gives 1,2,3,1,... PingPong gives
    // 1,2,3,3,2,1,1,... as ImageIndex runs 0 to 5 and wraps at 6. Once and any other mode give
    // Start + ImageIndex with no wrap.
    switch (PlayMode) {
        case Loops:
            if (ImageIndex >= count) ImageIndex = 0;
            number = int64_t{Start} + ImageIndex;
            break;
        case PingPong:
            if (ImageIndex >= 2 * count) ImageIndex = 0;
            number = ImageIndex < count ? int64_t{Start} + ImageIndex
                                        : int64_t{Start} + 2 * count - 1 - ImageIndex;
            break;
        default:
            number = int64_t{Start} + ImageIndex;
            break;
    }
    char name[32];
    // The frame number is appended in decimal to Image; for example, Image run and number 2 give
    // run2. sprite.Reset() runs after every rename.
    std::snprintf(name, sizeof name, "%lld", static_cast<long long>(number));
    sprite.ImageName = (std::string(Image.view()) + name).c_str();
    sprite.Reset();
    // Capped at INT32_MAX so that Once cannot overflow the counter.
    if (ImageIndex < INT32_MAX) ++ImageIndex;
}

void CRenderObject_Animate::Render(CYOXDC* dc, const YOXRect& rect) {
    Advance();
    if (dc) sprite.Draw(dc, LayoutRect.GetRect(rect));
}

// ---- EffectLogic.

CRenderObject_Effect::CRenderObject_Effect() {
    SetPropertySink(ClassSink<CRenderObject_Effect>());
    LayoutRect.nRightSide = ALIGNED_RIGHT;
    LayoutRect.nBottomSide = ALIGNED_BOTTOM;
    RegisterHandler("OnLoad", Bind<&CRenderObject_Effect::OnLoad>());
}

void CRenderObject_Effect::Serial(CIArchive& ar) {
    // When storing, count is the current size; when loading, the stored count overwrites it.
    int32_t count = static_cast<int32_t>(effects.size());
    if (!ar.Serial(count)) return;
    if (ar.IsLoading()) {
        effects.clear();
        // A negative or oversized count leaves effects empty and reads nothing further.
        if (count < 0 || count > kMaxStoredCount) return;
    }
    for (int32_t i = 0; i < count; ++i) {
        // Loading appends each record before filling it, so a failure partway keeps the records
        // read so far, and the last one may be incomplete. nCached is never stored.
        if (ar.IsLoading()) effects.emplace_back();
        YOXEffectRecord& e = effects[static_cast<size_t>(i)];
        if (!(ar.SerialString(e.name[0]) && ar.SerialString(e.name[1]) &&
              ar.SerialString(e.name[2]) && ar.Serial(e.value[0]) && ar.Serial(e.value[1]) &&
              ar.Serial(e.nInt) && ar.Serial(e.nUInt)))
            return;
        for (auto& list : e.lists) {
            int32_t n = static_cast<int32_t>(list.size());
            if (!ar.Serial(n)) return;
            if (ar.IsLoading()) {
                list.clear();
                // Each of the two lists has its own count, checked against the same limit; a
                // rejected count ends the whole load.
                if (n < 0 || n > kMaxStoredCount) return;
            }
            for (int32_t j = 0; j < n; ++j) {
                if (ar.IsLoading()) list.emplace_back();
                auto& pair = list[static_cast<size_t>(j)];
                if (!(ar.Serial(pair.first) && ar.SerialString(pair.second))) return;
            }
        }
    }
}

void CRenderObject_Effect::DeclareProperties(CIEditHook* sink) {
    if (!sink) return;
    // Only the base properties are declared; nothing here edits the records.
    sink->BeginGroup(this, "Effect", PK_READONLY);
    sink->PushGroup();
    DeclareBase(sink);
    sink->PopGroup();
}
