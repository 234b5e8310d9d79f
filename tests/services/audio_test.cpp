// Audio on SDL's silent driver: effect IDs, one player per name, pause and resume (also
// with the engine), music, CYOXWave, and files that are missing or not sound.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/CYOXContext.h"
#include "common/YOXCore.h"
#include "services/CYOXAudio.h"
#include "services/CYOXServices.h"

namespace {

namespace fs = std::filesystem;

// A mono 16-bit 22050 Hz WAV file of `seconds` of silence, built field by field.
std::string SilentWav(int seconds) {
    // For 5 seconds this gives 22050 samples per second × 2 bytes per 16-bit mono sample × 5 =
    // 220500 data bytes.
    const uint32_t rate = 22050, bytes = rate * 2 * static_cast<uint32_t>(seconds);
    std::string out;
    // u32 appends v little-endian, lowest byte first, so 16 becomes the bytes 10 00 00 00.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>(v >> (8 * i)));
    };
    // u16 follows the same order: the low byte, then the high byte.
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<char>(v));
        out.push_back(static_cast<char>(v >> 8));
    };
    out += "RIFF";
    // The RIFF size counts everything after this field: 4 bytes of "WAVE", 8 + 16 for the fmt
    // chunk header and body, and 8 for the data header, which makes 36 plus the sample bytes.
    u32(36 + bytes);
    out += "WAVEfmt ";
    // 16 is the size of the fmt body that follows: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    u32(16);
    u16(1);         // PCM
    u16(1);         // channels
    u32(rate);      // sample rate
    u32(rate * 2);  // byte rate
    u16(2);         // block align
    u16(16);        // bits per sample
    out += "data";
    u32(bytes);
    // All-zero samples are silence in signed 16-bit PCM.
    out.append(bytes, '\0');
    return out;
}

class AudioTest : public ::testing::Test {
protected:
    // With an overwrite flag of 0, a driver already named in the environment is kept; otherwise
    // SDL uses its dummy driver, so the suite needs no sound hardware.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

    void SetUp() override {
        // Each test makes its own context current and keeps the old one. TearDown frees the new
        // context and then makes the old one current again.
        ctx = CYOXContext::Create();
        previous = CYOXContext::SetCurrent(ctx);
        // The directory name carries the process id, so separate runs at the same time do not
        // share sound files.
        dir = fs::temp_directory_path() / ("yox_audio_" + std::to_string(getpid()));
        fs::create_directories(dir);
        hit = Write("hit.wav", SilentWav(5));
        music = Write("music.wav", SilentWav(5));
        // The engine is fetched only after the test's context is current. If the ASSERT on
        // HasDevice fails, the test body is skipped, but TearDown still runs.
        audio = SimpleAudioEngine::sharedEngine();
        ASSERT_TRUE(audio->HasDevice());
    }
    void TearDown() override {
        // End runs while the context still exists, and before the sound files are removed.
        audio->End();
        CYOXContext::Free(ctx);
        CYOXContext::SetCurrent(previous);
        fs::remove_all(dir);
    }
    // Write saves the bytes in binary mode under dir and returns the full path, which the tests
    // pass on as a sound name.
    std::string Write(const char* name, const std::string& bytes) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    CYOXContext* ctx = nullptr;
    CYOXContext* previous = nullptr;
    fs::path dir;
    std::string hit, music;
    SimpleAudioEngine* audio = nullptr;
};

// These values fit a hash that starts at 0 and, for each upper-cased byte, multiplies by 16777619
// and then XORs in the byte. "a" gives 0 × 16777619 ^ 65 = 65, and "" gives 0.
TEST(SoundIDTest, UpperCasedFnvStyle) {
    EXPECT_EQ(YOXSoundID("a"), 65u);
    EXPECT_EQ(YOXSoundID("A"), 65u);
    EXPECT_EQ(YOXSoundID(""), 0u);
    // Trace for "ab": the first step gives 65, and the second gives 65 × 16777619 ^ 66.
    EXPECT_EQ(YOXSoundID("ab"), (65u * 16777619u) ^ 66u);
    EXPECT_EQ(YOXSoundID("hit.wav"), YOXSoundID("HIT.WAV"));
    EXPECT_NE(YOXSoundID("hit.wav"), YOXSoundID("hit.ogg"));
}

TEST_F(AudioTest, OneEffectPerNameWhateverItsCase) {
    // The ID that playEffect returns is the hash of the name as it was passed.
    const uint32_t id = audio->playEffect(hit.c_str());
    EXPECT_EQ(id, YOXSoundID(hit.c_str()));
    EXPECT_TRUE(audio->IsEffectSounding(id));
    std::string upper = hit;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Another spelling of the same name is the same effect (found by ID, not reopened).
    EXPECT_EQ(audio->playEffect(upper.c_str()), id);
    // The upper-cased name hashes to the same ID, so the engine keeps a single effect.
    EXPECT_EQ(audio->GetEffectCount(), 1u);
    EXPECT_TRUE(audio->IsEffectSounding(id));
    // The name-based query is expected to answer false even while the ID-based IsEffectSounding
    // answers true.
    EXPECT_FALSE(audio->isEffectPlaying(hit.c_str()));
}

TEST_F(AudioTest, PauseResumeAndStopEffects) {
    const std::string other = Write("other.wav", SilentWav(5));
    // Effect a is started with true as the second argument, and b without it; a is paused on its
    // own while b goes on sounding.
    const uint32_t a = audio->playEffect(hit.c_str(), true);
    const uint32_t b = audio->playEffect(other.c_str());
    audio->pauseEffect(a);
    EXPECT_TRUE(audio->IsEffectPaused(a));
    EXPECT_TRUE(audio->IsEffectSounding(b));
    audio->resumeEffect(a);
    EXPECT_TRUE(audio->IsEffectSounding(a));
    audio->pauseAllEffects();
    EXPECT_TRUE(audio->IsEffectPaused(a));
    EXPECT_TRUE(audio->IsEffectPaused(b));
    audio->resumeAllEffects();
    EXPECT_TRUE(audio->IsEffectSounding(b));
    audio->stopEffect(b);
    EXPECT_FALSE(audio->IsEffectSounding(b));
    // Stopping keeps the effect loaded. Only unloadEffect, further down, makes HasEffect false.
    EXPECT_TRUE(audio->HasEffect(b));
    // Unknown IDs do nothing.
    audio->stopEffect(12345);
    // The all-ones ID matches no effect, so this pause must not touch a or b.
    audio->pauseEffect(0xFFFFFFFFu);
    audio->stopAllEffects();
    EXPECT_FALSE(audio->IsEffectSounding(a));
    // Unloading takes a file name and removes the effect whose ID that name hashes to, here b.
    audio->unloadEffect(other.c_str());
    EXPECT_FALSE(audio->HasEffect(b));
    // A new effect takes the freed channel and plays on its own.
    const std::string third = Write("third.wav", SilentWav(5));
    // The third file and the replayed hit both sound together after b was unloaded.
    const uint32_t c = audio->playEffect(third.c_str());
    audio->playEffect(hit.c_str());
    EXPECT_TRUE(audio->IsEffectSounding(c));
    EXPECT_TRUE(audio->IsEffectSounding(a));
}

// The setters are called, but both getters are still expected to report 1.0, and
// willPlayBackgroundMusic to report false.
TEST_F(AudioTest, FixedVolumesAndAnswers) {
    audio->setEffectsVolume(0.5f);
    audio->setBackgroundMusicVolume(0.25f);
    EXPECT_EQ(audio->getEffectsVolume(), 1.0f);
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    EXPECT_FALSE(audio->willPlayBackgroundMusic());
}

TEST_F(AudioTest, BackgroundMusic) {
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic(music.c_str(), true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio->IsMusicPaused());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // stopBackgroundMusic(false) stops the music but keeps it loaded, so rewindBackgroundMusic can
    // start it again. stopBackgroundMusic(true) releases it.
    audio->stopBackgroundMusic(false);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio->HasMusic());
    audio->rewindBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(audio->HasMusic());
    // Playing another piece replaces the first.
    audio->playBackgroundMusic(music.c_str());
    audio->playBackgroundMusic(hit.c_str());
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->End();
    EXPECT_FALSE(audio->HasMusic());
    EXPECT_EQ(audio->GetEffectCount(), 0u);
}

TEST_F(AudioTest, MissingAndDamagedFilesDoNothing) {
    const std::string missing = (dir / "missing.wav").string();
    // This file starts like a RIFF header but is not sound the engine can load.
    const std::string junk = Write("junk.wav", "RIFF\x10\0\0\0WAVEjunkjunk");
    for (const std::string& name : {missing, junk}) {
        // Even a failed load returns the ID of its name. HasEffect stays false, which shows
        // nothing was kept for that ID.
        EXPECT_EQ(audio->playEffect(name.c_str(), true), YOXSoundID(name.c_str()));
        EXPECT_FALSE(audio->HasEffect(YOXSoundID(name.c_str())));
        audio->preloadEffect(name.c_str());
        audio->playBackgroundMusic(name.c_str());
        EXPECT_FALSE(audio->HasMusic());
        EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    }
    // An empty name and a null name must both be accepted without any effect being added.
    audio->playEffect("");
    audio->playEffect(nullptr);
    EXPECT_EQ(audio->GetEffectCount(), 0u);
}

TEST_F(AudioTest, EnginePauseAndResume) {
    // Audio is registered with the context's services before anything plays. YOXCore_Pause is then
    // expected to pause both the effect and the music, and YOXCore_Resume to restart both.
    ctx->GetServices().UseAudio();
    const uint32_t id = audio->playEffect(hit.c_str(), true);
    audio->playBackgroundMusic(music.c_str(), true);
    YOXCore_Pause();
    EXPECT_TRUE(audio->IsEffectPaused(id));
    EXPECT_TRUE(audio->IsMusicPaused());
    YOXCore_Resume();
    EXPECT_TRUE(audio->IsEffectSounding(id));
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

TEST_F(AudioTest, WaveObjects) {
    {
        // A wave that never loaded reports sound ID -1 and state 0, and Stop on it does nothing.
        CYOXWave idle;
        idle.Stop();  // stopEffect(-1): no player, nothing happens
        EXPECT_EQ(idle.GetSoundID(), -1);
        EXPECT_EQ(idle.GetState(), 0);
    }
    auto first = std::make_unique<CYOXWave>();
    CYOXWave second;
    EXPECT_TRUE(first->Load(hit.c_str()));
    EXPECT_TRUE(audio->HasEffect(YOXSoundID(hit.c_str())));
    const uint32_t id = first->Play();
    EXPECT_EQ(id, YOXSoundID(hit.c_str()));
    // The expected states are 1 while playing, 2 while paused and 0 after Stop.
    EXPECT_EQ(first->GetState(), 1);
    EXPECT_TRUE(audio->IsEffectSounding(id));
    first->Pause();
    EXPECT_EQ(first->GetState(), 2);
    EXPECT_TRUE(audio->IsEffectPaused(id));
    // Two waves of one file share its player.
    second.Load(hit.c_str());
    EXPECT_EQ(second.Play(), id);
    EXPECT_EQ(audio->GetEffectCount(), 1u);
    EXPECT_TRUE(audio->IsEffectSounding(id));
    // Deleting a wave stops its effect.
    first.reset();
    EXPECT_FALSE(audio->IsEffectSounding(id));
    second.Stop();
    EXPECT_EQ(second.GetState(), 0);
}

}  // namespace
