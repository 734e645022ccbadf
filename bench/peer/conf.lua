-- The peer workload runs headless: no window, no drawing, no sound.
function love.conf(t)
    t.identity = "finbite-peer-bench"
    t.console = false
    t.window = false
    t.modules.audio = false
    t.modules.graphics = false
    t.modules.window = false
    t.modules.sound = false
    t.modules.video = false
    t.modules.joystick = false
    t.modules.touch = false
    t.modules.mouse = false
    t.modules.keyboard = false
end
