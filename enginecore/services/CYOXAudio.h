#pragma once
// Audio: one piece of background music and any number of sound effects, by file name
// (SDL2_mixer). An effect is known by an ID computed from its name without regard to
// letter case, so one file is one effect: playing it again restarts it. Sound files come
// through the engine's file system (packages first extract them to the write path's
// "sound" folder). A file that cannot be opened or decoded makes the play operations do
// nothing; without an audio device every operation does nothing.
//
// SimpleAudioEngine is the process's backend (sharedEngine); CYOXWave remembers one
// effect for a script. Engine thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

// The effect ID of a sound name: FNV-style over its upper-cased bytes.
uint32_t YOXSoundID(const char* name);

class SimpleAudioEngine {
public:
    static SimpleAudioEngine* sharedEngine();
    ~SimpleAudioEngine();
    SimpleAudioEngine(const SimpleAudioEngine&) = delete;
    SimpleAudioEngine& operator=(const SimpleAudioEngine&) = delete;

    // Stops and closes the music and every effect.
    void End();

    void preloadBackgroundMusic(const char* name);
    void playBackgroundMusic(const char* name, bool loop = false);
    void stopBackgroundMusic(bool release = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool willPlayBackgroundMusic() const { return false; }
    bool isBackgroundMusicPlaying() const;
    // Volumes are fixed at 1.0; setting them is ignored.
    float getBackgroundMusicVolume() const { return 1.0f; }
    void setBackgroundMusicVolume(float) {}
    float getEffectsVolume() const { return 1.0f; }
    void setEffectsVolume(float) {}

    uint32_t playEffect(const char* name, bool loop = false);
    void pauseEffect(uint32_t id);
    void pauseAllEffects();
    void resumeEffect(uint32_t id);
    void resumeAllEffects();
    void stopEffect(uint32_t id);
    void stopAllEffects();
    void preloadEffect(const char* name);
    void unloadEffect(const char* name);
    bool isEffectPlaying(const char*) const { return false; }

    // ---- Inspection (tests).
    bool HasDevice() const { return m_bOpen; }
    size_t GetEffectCount() const { return m_effects.size(); }
    bool HasEffect(uint32_t id) const { return m_effects.count(id) != 0; }
    // Whether the effect's channel is sounding (not paused, not stopped).
    bool IsEffectSounding(uint32_t id) const;
    bool IsEffectPaused(uint32_t id) const;
    bool HasMusic() const { return m_pMusic != nullptr; }
    bool IsMusicPaused() const;

private:
    SimpleAudioEngine();
    struct Effect {
        Mix_Chunk* chunk = nullptr;
        int channel = -1;
    };
    // Extracts name from the current package and reads its bytes; false when nothing
    // opens.
    bool ReadSound(const char* name, std::string& bytes);
    Effect* Preload(const char* name);
    void FreeMusic();

    bool m_bOpen = false;
    std::map<uint32_t, Effect> m_effects;
    int m_nChannels = 0;              // channels the mixer has
    int m_nNextChannel = 0;           // first channel no effect has had
    std::vector<int> m_freeChannels;  // channels of unloaded effects
    Mix_Music* m_pMusic = nullptr;
    std::string m_musicBytes;  // the music decodes from these while it plays
};

class CYOXWave {
public:
    CYOXWave() = default;
    ~CYOXWave();
    CYOXWave(const CYOXWave&) = delete;
    CYOXWave& operator=(const CYOXWave&) = delete;

    bool Load(const char* name);
    uint32_t Play();
    void Pause();
    void Stop();

    int GetSoundID() const { return m_nSoundID; }
    int GetState() const { return m_nState; }

private:
    int m_nSoundID = -1;
    int m_nLoop = 0;
    int m_nState = 0;
    std::string m_file;
};
