-- Audio from a script on the silent driver: effect IDs by name, volumes, music calls,
-- CYOXWave, a missing file, and the engine's pause and resume around them.

local function same(got, want, what)
    if got ~= want then
        error(string.format("%s: got %s, expected %s", what, tostring(got), tostring(want)), 2)
    end
end

-- One second of 16-bit mono silence.
local function u32(v)
    return string.char(v % 256, math.floor(v / 256) % 256, math.floor(v / 65536) % 256,
                       math.floor(v / 16777216) % 256)
end
local bytes = 44100
local wav = "RIFF" .. u32(36 + bytes) .. "WAVEfmt " .. u32(16) .. string.char(1, 0, 1, 0) ..
            u32(22050) .. u32(44100) .. string.char(2, 0, 16, 0) .. "data" .. u32(bytes) ..
            string.rep("\0", bytes)
local f = assert(io.open("hit.wav", "wb"))
f:write(wav)
f:close()

local audio = SimpleAudioEngine:sharedEngine()
same(audio:playEffect("a"), 65, "ID of a missing file named a")
local id = audio:playEffect("hit.wav")
same(audio:playEffect("HIT.WAV"), id, "same effect whatever the case")
same(audio:isEffectPlaying("hit.wav"), false, "isEffectPlaying")
audio:setEffectsVolume(0.5)
same(audio:getEffectsVolume(), 1, "effects volume")
same(audio:getBackgroundMusicVolume(), 1, "music volume")
same(audio:willPlayBackgroundMusic(), false, "willPlayBackgroundMusic")
audio:pauseEffect(id)
audio:resumeEffect(id)
audio:stopEffect(987654)
audio:playBackgroundMusic("hit.wav", true)
same(audio:isBackgroundMusicPlaying(), true, "music playing")
audio:pauseBackgroundMusic()
same(audio:isBackgroundMusicPlaying(), false, "music paused")
audio:resumeBackgroundMusic()
audio:playBackgroundMusic("missing.ogg", false)
same(audio:isBackgroundMusicPlaying(), false, "missing music")

local wave = CYOXWave:new()
wave:Stop()
same(wave:Load("hit.wav"), true, "Load")
same(wave:Play(), id, "wave ID")
wave:Pause()
wave:delete()
local temporary = CYOXWave:new_local()
temporary:Load("hit.wav")

function OnPlayerExit()
    audio:stopAllEffects()
    audio:unloadEffect("hit.wav")
    audio["end"](audio)
    print("ok audio_test")
end
