/*
 * Plays sound effects and one background piece through SDL_mixer, behind a process-wide engine
 * that CYOXWave objects drive. Effects are keyed by a case-insensitive hash of their name. Preload
 * reads the bytes through the current context's file system, decodes them once and binds each
 * effect to its own channel, which pause, resume and stop then address by that key. Music is kept
 * as raw bytes plus the decoder reading them; it is replaced on each play and released by
 * FreeMusic. When the device did not open, no effect or music is loaded.
 */
#include "services/CYOXAudio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cctype>

#include "common/CYOXContext.h"
#include "common/IFile.h"
#include "services/CFileSystem.h"
#include "services/DebugTrace.h"
#include "services/YOXTextFile.h"

// Upper-casing makes "Hit.wav" and "HIT.WAV" the same ID, and a null name hashes like "" to 0.
// Names with equal IDs share one effect.
uint32_t YOXSoundID(const char* name) {
    uint32_t id = 0;
    for (const char* p = name ? name : ""; *p; ++p)
        id = (id * 16777619u) ^ static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(*p)));
    return id;
}

SimpleAudioEngine* SimpleAudioEngine::sharedEngine() {
    // Built on first use and closed at process exit.
    static SimpleAudioEngine engine;
    return &engine;
}

SimpleAudioEngine::SimpleAudioEngine() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        DebugTrace("audio: no audio device (%s)", SDL_GetError());
        return;
    }
    // Opens at 44.1 kHz stereo with a 1024-sample buffer.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        DebugTrace("audio: cannot open the audio device (%s)", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // Asking for 0 leaves no mixing channels, so m_nChannels starts at 0 and Preload allocates
    // channels as effects need them.
    m_nChannels = Mix_AllocateChannels(0);
    m_bOpen = true;
}

SimpleAudioEngine::~SimpleAudioEngine() {
    End();
    // The device is shut only if the constructor opened it; End still runs first to free the
    // chunks and the music.
    if (!m_bOpen) return;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SimpleAudioEngine::ReadSound(const char* name, std::string& bytes) {
    CYOXContext* context = CYOXContext::GetCurrent();
    if (!context || !name || !*name) return false;
    CFileSystem& fs = context->GetFileSystem();
    // Copies the packaged file under write path/sound first; its result is ignored, and the read
    // below runs either way.
    fs.ExtractToWritePath(name, "sound");
    if (yox::ReadResourceText(fs, name, bytes)) return true;
    DebugTrace("audio: cannot open %s", name);
    return false;
}

SimpleAudioEngine::Effect* SimpleAudioEngine::Preload(const char* name) {
    if (!m_bOpen) return nullptr;
    const uint32_t id = YOXSoundID(name);
    if (auto it = m_effects.find(id); it != m_effects.end()) return &it->second;
    std::string bytes;
    if (!ReadSound(name, bytes)) return nullptr;
    Mix_Chunk* chunk =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!chunk) {
        DebugTrace("audio: cannot decode %s (%s)", name, Mix_GetError());
        return nullptr;
    }
    // One channel per effect, so each can be paused and stopped on its own.
    Effect effect;
    effect.chunk = chunk;
    // A channel freed by unloadEffect is reused first.
    if (!m_freeChannels.empty()) {
        effect.channel = m_freeChannels.back();
        m_freeChannels.pop_back();
    } else {
        effect.channel = m_nNextChannel++;
        // Grows the channel count with 8 spare: with 8 channels, the effect given channel 8 makes
        // it 16.
        if (effect.channel >= m_nChannels) m_nChannels = Mix_AllocateChannels(effect.channel + 8);
    }
    return &m_effects.emplace(id, effect).first->second;
}

void SimpleAudioEngine::preloadEffect(const char* name) {
    Preload(name);
}

uint32_t SimpleAudioEngine::playEffect(const char* name, bool loop) {
    const uint32_t id = YOXSoundID(name);
    Effect* effect = Preload(name);
    // The ID is returned even when the sound could not be loaded.
    if (!effect) return id;
    // Restarts the effect from its beginning; -1 repeats it until stopped, and 0 plays it once.
    Mix_HaltChannel(effect->channel);
    Mix_PlayChannel(effect->channel, effect->chunk, loop ? -1 : 0);
    return id;
}

void SimpleAudioEngine::unloadEffect(const char* name) {
    auto it = m_effects.find(YOXSoundID(name));
    if (it == m_effects.end()) return;
    Mix_HaltChannel(it->second.channel);
    Mix_FreeChunk(it->second.chunk);
    // Offers the channel to the next Preload.
    m_freeChannels.push_back(it->second.channel);
    m_effects.erase(it);
}

void SimpleAudioEngine::pauseEffect(uint32_t id) {
    if (auto it = m_effects.find(id); it != m_effects.end()) Mix_Pause(it->second.channel);
}

void SimpleAudioEngine::resumeEffect(uint32_t id) {
    if (auto it = m_effects.find(id); it != m_effects.end()) Mix_Resume(it->second.channel);
}

void SimpleAudioEngine::stopEffect(uint32_t id) {
    if (auto it = m_effects.find(id); it != m_effects.end()) Mix_HaltChannel(it->second.channel);
}

void SimpleAudioEngine::pauseAllEffects() {
    for (const auto& [id, effect] : m_effects)
        Mix_Pause(effect.channel);
}

void SimpleAudioEngine::resumeAllEffects() {
    for (const auto& [id, effect] : m_effects)
        Mix_Resume(effect.channel);
}

void SimpleAudioEngine::stopAllEffects() {
    for (const auto& [id, effect] : m_effects)
        Mix_HaltChannel(effect.channel);
}

bool SimpleAudioEngine::IsEffectSounding(uint32_t id) const {
    auto it = m_effects.find(id);
    // Mix_Playing stays true while a channel is paused, so the paused test tells the two states
    // apart.
    return it != m_effects.end() && Mix_Playing(it->second.channel) &&
           !Mix_Paused(it->second.channel);
}

bool SimpleAudioEngine::IsEffectPaused(uint32_t id) const {
    auto it = m_effects.find(id);
    return it != m_effects.end() && Mix_Playing(it->second.channel) &&
           Mix_Paused(it->second.channel);
}

void SimpleAudioEngine::preloadBackgroundMusic(const char* name) {
    if (CYOXContext* context = CYOXContext::GetCurrent())
        if (name && *name) context->GetFileSystem().ExtractToWritePath(name, "sound");
}

void SimpleAudioEngine::FreeMusic() {
    if (!m_pMusic) return;
    Mix_HaltMusic();
    Mix_FreeMusic(m_pMusic);
    m_pMusic = nullptr;
    // Cleared only after Mix_FreeMusic, because the decoder reads these bytes.
    m_musicBytes.clear();
}

void SimpleAudioEngine::playBackgroundMusic(const char* name, bool loop) {
    if (!m_bOpen) return;
    FreeMusic();
    if (!ReadSound(name, m_musicBytes)) return;
    // Decodes from m_musicBytes as it plays, which is why the bytes live in the object until
    // FreeMusic.
    m_pMusic = Mix_LoadMUS_RW(
        SDL_RWFromConstMem(m_musicBytes.data(), static_cast<int>(m_musicBytes.size())), 1);
    if (!m_pMusic) {
        DebugTrace("audio: cannot decode %s (%s)", name, Mix_GetError());
        m_musicBytes.clear();
        return;
    }
    Mix_PlayMusic(m_pMusic, loop ? -1 : 1);
}

void SimpleAudioEngine::stopBackgroundMusic(bool release) {
    if (!m_pMusic) return;
    Mix_HaltMusic();
    // Without release, the piece stays loaded so rewindBackgroundMusic can play it again.
    if (release) FreeMusic();
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    if (m_pMusic) Mix_PauseMusic();
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    if (m_pMusic) Mix_ResumeMusic();
}

void SimpleAudioEngine::rewindBackgroundMusic() {
    if (!m_pMusic) return;
    // From the beginning, whatever its state (a stopped piece plays again once).
    Mix_HaltMusic();
    Mix_PlayMusic(m_pMusic, 1);
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() const {
    return m_pMusic && Mix_PlayingMusic() && !Mix_PausedMusic();
}

bool SimpleAudioEngine::IsMusicPaused() const {
    return m_pMusic && Mix_PlayingMusic() && Mix_PausedMusic();
}

void SimpleAudioEngine::End() {
    FreeMusic();
    // Every effect's chunk is freed and channels are handed out from 0 again; the mixer keeps its
    // allocated channel count.
    for (auto& [id, effect] : m_effects) {
        Mix_HaltChannel(effect.channel);
        Mix_FreeChunk(effect.chunk);
    }
    m_effects.clear();
    m_freeChannels.clear();
    m_nNextChannel = 0;
}

// ---- CYOXWave.

CYOXWave::~CYOXWave() {
    // -1 means nothing was played. The ID is the name's hash, so this also stops other waves of
    // the same file, which share its channel.
    if (m_nSoundID != -1) {
        SimpleAudioEngine::sharedEngine()->stopEffect(static_cast<uint32_t>(m_nSoundID));
        m_nSoundID = -1;
    }
}

bool CYOXWave::Load(const char* name) {
    m_file = name ? name : "";
    // Returns true whatever Preload achieved; a failed load shows only as silence on Play.
    SimpleAudioEngine::sharedEngine()->preloadEffect(m_file.c_str());
    return true;
}

uint32_t CYOXWave::Play() {
    // These methods set 1 for playing, 2 for paused and 0 for stopped.
    m_nState = 1;
    // Loops only when m_nLoop is exactly 1.
    const uint32_t id = SimpleAudioEngine::sharedEngine()->playEffect(m_file.c_str(), m_nLoop == 1);
    m_nSoundID = static_cast<int>(id);
    return id;
}

void CYOXWave::Pause() {
    m_nState = 2;
    SimpleAudioEngine::sharedEngine()->pauseEffect(static_cast<uint32_t>(m_nSoundID));
}

void CYOXWave::Stop() {
    m_nState = 0;
    SimpleAudioEngine::sharedEngine()->stopEffect(static_cast<uint32_t>(m_nSoundID));
}
