-- A script file that fails to run is recorded as an error (status 3 under --strict)
-- without stopping the host when other files ran before it: OnPlayerExit still runs and
-- sees the error text.
-- expect-status: 3
-- expect-stderr: MessageBox [DoFile]

function OnPlayerFrame(n)
    if n == 1 then
        local f = io.open("broken.lua", "w")
        f:write("this is not Lua\n")
        f:close()
        if YOXDoFile("broken.lua") then error("a broken file ran") end
    end
end

function OnPlayerExit()
    if not GetLastError():find("broken.lua", 1, true) then
        error("last error: " .. GetLastError())
    end
    print("ok strict_dofile_test")
end
