-- The easing module "tween": start, middle and end of every kind and direction.

local function near(got, want, what)
    if type(got) ~= "number" or math.abs(got - want) > 1e-3 then
        error(string.format("%s: expected %s, got %s", what, tostring(want), tostring(got)), 2)
    end
end

-- b = 10, c = 100, d = 10; values at t = 5 for in, out and in-out.
local middle = {
    LINEAR = {60, 60, 60},
    SINE = {39.2893219, 80.7106781, 60},
    QUINT = {13.125, 106.875, 60},
    QUART = {16.25, 103.75, 60},
    QUAD = {35, 85, 60},
    EXPO = {13.125, 106.875, 60},
    ELASTIC = {8.4375, 111.5625, 60},
    CUBIC = {22.5, 97.5, 60},
    CIRC = {23.3974596, 96.6025404, 60},
    BOUNCE = {33.4375, 86.5625, 60},
    BACK = {1.23025, 118.76975, 60},
}
local count = 0
for kind, values in pairs(middle) do
    local k = tween[kind]
    if type(k) ~= "number" then error("no constant tween." .. kind) end
    for i, fn in ipairs({tween.easeIn, tween.easeOut, tween.easeInOut}) do
        local what = kind .. " " .. i
        near(fn(k, 0, 10, 100, 10), 10, what .. " at 0")
        near(fn(k, 5, 10, 100, 10), values[i], what .. " at 5")
        near(fn(k, 10, 10, 100, 10), 110, what .. " at 10")
        count = count + 1
    end
end
if count ~= 33 then error("kinds checked: " .. count) end
if tween.LINEAR ~= 0 or tween.BACK ~= 10 then error("constants") end
near(tween.easeIn(tween.LINEAR, 5, 0, 100, 10), 50, "linear half way")
local ok, message = pcall(tween.easeIn, 11, 1, 0, 1, 2)
if ok or not string.find(message, "unknown easing kind", 1, true) then
    error("kind 11 accepted: " .. tostring(message))
end

print("ok bind_service_tween_test")
