-- The home island's script after the first one handed over: update, onEvent and finalize stay the
-- first script's; the registered step comes back as it was.
step = 0

function initialize()
    print("gameplay: island script, step " .. step)
end
