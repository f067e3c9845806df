-- The level's task system builds a scripted animation by name with the
-- function the level description lists under that name in storyAnimations,
-- called as maker(taskSystem, params, root); it answers the animation, or
-- nil when the level lists no such name.
local taskSystemClass = getClass("TaskSystem")
if taskSystemClass then
    function taskSystemClass:createAnimation(name, params, root)
        local makers = type(levelDesc) == "table" and levelDesc.storyAnimations
        local maker = type(makers) == "table" and makers[name]
        if type(maker) ~= "function" then return nil end
        return maker(self, params, root)
    end
end
