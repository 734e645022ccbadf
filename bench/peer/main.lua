-- The trigger workload of bench/finbite_bench.cpp written for another engine, to compare the
-- two in one run: love bench/peer N F [player|every]
--
-- N fish wander in a 20 x 20 sea at 3 units/s between random targets, resting 0.25 s on
-- arrival (within 0.19 units); each is a body with a circle sensor of radius 0.5. The player,
-- a sensor of radius 0.5 on a dynamic body, circles the centre at radius 6, one radian a
-- second. A fish touching the player steps 0.05 units straight away from it instead of
-- wandering. Frames are 1/60 s, each with one physics step.
--   player  fish bodies are kinematic: only pairs with the player are found
--   every   fish bodies are dynamic too: fish-fish pairs are found as well
-- Prints the same fields as finbite-bench: ms_per_frame is the wall time of the F frames
-- divided by F (spawning left out), player_contacts the frames fish spent touching the
-- player, pairs the touching pairs summed over every frame.

local HALF_SEA, SPEED, ARRIVAL, REST, FLEE, RADIUS = 10, 3, 0.19, 0.25, 0.05, 0.5
local DT = 1 / 60

local function usage()
    io.stderr:write("usage: love bench/peer N F [player|every]\n")
    os.exit(2)
end

function love.run()
    local n, frames, mode = tonumber(arg[2]), tonumber(arg[3]), arg[4] or "player"
    if not n or not frames or n < 0 or frames < 1 or n % 1 ~= 0 or frames % 1 ~= 0 or
        (mode ~= "player" and mode ~= "every") then
        usage()
    end
    local rng = love.math.newRandomGenerator(2024)
    local function range(lo, hi) return lo + (hi - lo) * rng:random() end

    love.physics.setMeter(1)
    local world = love.physics.newWorld(0, 0, false)
    local player = love.physics.newBody(world, 6, 0, "dynamic")
    local player_fixture = love.physics.newFixture(player, love.physics.newCircleShape(RADIUS))
    player_fixture:setSensor(true)

    local fish = {}
    local by_fixture = {}
    for i = 1, n do
        local body = love.physics.newBody(world, range(-HALF_SEA, HALF_SEA),
            range(-HALF_SEA, HALF_SEA), mode == "every" and "dynamic" or "kinematic")
        local fixture = love.physics.newFixture(body, love.physics.newCircleShape(RADIUS))
        fixture:setSensor(true)
        local f = {body = body, tx = range(-HALF_SEA, HALF_SEA), ty = range(-HALF_SEA, HALF_SEA),
                   rest = REST, touching = 0}
        fish[i] = f
        by_fixture[fixture] = f
    end

    local touching_pairs, player_contacts = 0, 0
    local function contact(a, b, delta)
        touching_pairs = touching_pairs + delta
        if a == player_fixture then
            local f = by_fixture[b]
            if f then f.touching = f.touching + delta end
        elseif b == player_fixture then
            local f = by_fixture[a]
            if f then f.touching = f.touching + delta end
        end
    end
    world:setCallbacks(function(a, b) contact(a, b, 1) end, function(a, b) contact(a, b, -1) end)

    local pairs_seen, time = 0, 0
    local start = love.timer.getTime()
    for _ = 1, frames do
        time = time + DT
        player:setPosition(6 * math.cos(time), 6 * math.sin(time))
        local px, py = player:getPosition()
        for i = 1, n do
            local f = fish[i]
            local x, y = f.body:getPosition()
            if f.touching > 0 then
                player_contacts = player_contacts + 1
                local ax, ay = x - px, y - py
                local len = math.sqrt(ax * ax + ay * ay)
                if len > 1e-6 then x, y = x + ax / len * FLEE, y + ay / len * FLEE end
            else
                local dx, dy = f.tx - x, f.ty - y
                local d = math.sqrt(dx * dx + dy * dy)
                if d < ARRIVAL then
                    f.rest = f.rest - DT
                    if f.rest <= 0 then
                        f.tx, f.ty, f.rest = range(-HALF_SEA, HALF_SEA), range(-HALF_SEA, HALF_SEA), REST
                    end
                else
                    local step = SPEED * DT
                    if d <= step then x, y = f.tx, f.ty else x, y = x + dx / d * step, y + dy / d * step end
                end
            end
            f.body:setPosition(math.max(-HALF_SEA, math.min(HALF_SEA, x)),
                math.max(-HALF_SEA, math.min(HALF_SEA, y)))
        end
        world:update(DT)
        pairs_seen = pairs_seen + touching_pairs
    end
    local ms = (love.timer.getTime() - start) * 1000 / frames
    local major, minor = love.getVersion()
    local version = string.format("%d.%d", major, minor)
    print(string.format("peer-bench engine=love-%s N=%d frames=%d ms_per_frame=%.4f mode=%s " ..
        "player_contacts=%d pairs=%d", version, n, frames, ms, mode, player_contacts,
        pairs_seen))
    return function() return 0 end
end
