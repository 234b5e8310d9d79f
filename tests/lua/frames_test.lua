-- The player's frame loop: OnPlayerFrame(n) after every processed frame n, OnPlayerExit()
-- once, the virtual clock (one frame length per tick), a frame length changed by a script,
-- and print on standard output.
-- ticks: 7

local frames = {}
local function same(got, want, what)
    if got ~= want then
        error(string.format("%s: got %s, expected %s", what, tostring(got), tostring(want)), 2)
    end
end

same(YOXAPI_timeGetTime(), 0, "engine time before the first frame")

function OnPlayerFrame(n)
    frames[#frames + 1] = n
    -- Engine time is frames times the frame length: 33 ms for frames 1 to 3, then 50.
    local want = n <= 3 and n * 33 or 3 * 33 + (n - 3) * 50
    same(YOXAPI_timeGetTime(), want, "engine time at frame " .. n)
    if n == 3 then
        YOXGetCfg():SetInt("nFixedDelta", -1, 50)
    end
end

local exits = 0
function OnPlayerExit()
    exits = exits + 1
    same(exits, 1, "OnPlayerExit calls")
    same(table.concat(frames, ","), "1,2,3,4,5,6,7", "frames seen")
    same(YOXAPI_GetFrameTime(), 50, "frame length at exit")
    print("ok frames_test")
end
