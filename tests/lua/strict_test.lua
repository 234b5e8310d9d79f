-- Under --strict a Lua error makes the player exit with status 3: here an error raised
-- in OnPlayerFrame(2). The host stops after it, so no later frame calls the script.
-- expect-status: 3
-- expect-stderr: deliberate failure at frame 2
-- expect-stderr: yoxplayer: Lua error:

function OnPlayerFrame(n)
    if n == 2 then
        print("ok strict_test")
        error("deliberate failure at frame " .. n)
    end
end
