-- The HTTP client from a script, against a server on 127.0.0.1 that this test starts and
-- stops: named and default handlers, a 404 and a refused connection delivered as
-- failures, one answer per frame, and YOXAPI_Download with progress notifications that
-- resumes a waiting coroutine with "ok", or with "error" for a file it cannot create.
-- ticks: 600

local socket = require("socket")

local function same(got, want, what)
    if got ~= want then
        error(string.format("%s: got %s, expected %s", what, tostring(got), tostring(want)), 2)
    end
end

-- ---- The server (tests/support/net_test_server.py), bounded to 60 s in any case.
local here = debug.getinfo(1, "S").source:match("^@(.*)/[^/]*$")
local server = here .. "/../support/net_test_server.py"
os.execute("LIFETIME=60 KEEP_STDIN=0 /usr/bin/python3 '" .. server ..
           "' http > server.port 2>&1 < /dev/null & echo $! > server.pid")
local port
for _ = 1, 300 do
    local f = io.open("server.port")
    local line = f and f:read("*l")
    if f then f:close() end
    port = line and tonumber(line:match("^port (%d+)"))
    if port then break end
    socket.sleep(0.05)
end
assert(port, "the test server did not start")
local base = "http://127.0.0.1:" .. port

local frame = 0
local answers = {}
local function record(via, r)
    local q = r:getRequest()
    answers[#answers + 1] = {via = via, frame = frame + 1, ok = r.IsSuccess,
                             code = r.nResponseCode, body = r:getResponseData(),
                             err = r:getError(), tag = q.tag}
end
function OnHello(r) record("OnHello", r) end
function xxxURLResponeFunc(r) record("default", r) end

local curl = CYOXCurl:Instance()
same(curl:getTimeout(), 1000, "default timeout")
curl:setTimeout(20)
curl:setConnectTimeout(5)
same(curl:getTimeout(), 20, "timeout")
same(curl:getConnectTimeout(), 5, "connect timeout")

local function request(kind, url, tag, func)
    local q = _urlRequest:new()
    same(q.nRequestType, eRequestUnknow, "default kind")
    q.nRequestType = kind
    q.url = url
    q.tag = tag
    q.func = func or ""
    curl:send(q)
    -- The client owns a sent request: the script's handle is emptied.
    same(pcall(function() return q.tag end), false, "a sent request is no longer the script's")
end
request(eRequestGet, base .. "/hello", "hello", "OnHello")
request(eRequestGet, base .. "/missing", "missing")
-- A port where nothing listens: the server's own port plus nothing is not safe to guess,
-- so bind one with LuaSocket and close it.
local probe = assert(socket.bind("127.0.0.1", 0))
local _, closedPort = probe:getsockname()
probe:close()
request(eRequestGet, "http://127.0.0.1:" .. closedPort .. "/", "refused", "OnHello")

-- ---- Downloads.
local notes = {}
function OnNotify(name, data)
    notes[#notes + 1] = name .. " " .. data
end
YOXAPI_HookSystemNotify("OnNotify", 0)
local results = {}
local function waiter(key)
    local co = coroutine.create(function()
        results[key] = coroutine.yield()
    end)
    coroutine.resume(co)
    return co
end
same(YOXAPI_Download(base .. "/big", "big.bin", "OnBig", waiter("big"), 0), true, "download")
YOXAPI_Download(base .. "/hello", "no/such/folder/x", "OnBad", waiter("bad"), 0)

local function done()
    return #answers >= 3 and results.big and results.bad
end

function OnPlayerFrame(n)
    frame = n
    if not done() then socket.sleep(0.02) end
end

function OnPlayerExit()
    os.execute("kill $(cat server.pid) 2>/dev/null")
    assert(done(), "not everything arrived: " .. #answers .. " answers")
    table.sort(answers, function(a, b) return a.frame < b.frame end)
    local byTag = {}
    for i, a in ipairs(answers) do
        byTag[a.tag] = a
        if i > 1 then assert(a.frame > answers[i - 1].frame, "two answers in one frame") end
    end
    same(byTag.hello.via, "OnHello", "named handler")
    same(byTag.hello.ok, 1, "hello ok")
    same(byTag.hello.code, 200, "hello code")
    same(byTag.hello.body, "hello", "hello body")
    same(byTag.missing.via, "default", "default handler")
    same(byTag.missing.ok, 0, "404 fails")
    same(byTag.missing.code, 404, "404 code")
    same(byTag.missing.body, "nothing here", "404 body")
    same(byTag.refused.ok, 0, "refused fails")
    assert(#byTag.refused.err > 0, "refused has an error text")

    same(results.big, "ok", "coroutine of the download")
    same(results.bad, "error", "coroutine of the failed download")
    local f = assert(io.open("big.bin", "rb"))
    same(#f:read("*a"), 102400, "downloaded size")
    f:close()
    local progress, last = 0, nil
    for _, note in ipairs(notes) do
        if note:find("^OnBig {") then
            progress = progress + 1
            last = note
        end
    end
    assert(progress >= 1, "no progress notification")
    same(last:match('"current":(%d+)'), "102400", "last progress")
    same(notes[#notes] == "OnBig ok" or notes[#notes] == "OnBad error", true, "last note")
    local endings = {}
    for _, note in ipairs(notes) do
        if not note:find("{", 1, true) then endings[#endings + 1] = note end
    end
    table.sort(endings)
    same(table.concat(endings, ","), "OnBad error,OnBig ok", "endings")
    print("ok http_test")
end
