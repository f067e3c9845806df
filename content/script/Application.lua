-- The engine's configuration: one entry per command, carried out in this
-- order. Each entry finds only what the entries before it made.
return {
    { name = "Application", gameId = "Maz", gameVersion = "0.1" },
    { name = "Log", priority = "info", output = "all" },
    { name = "CheckInstance" },
    { name = "ArchiveManager" },
    { name = "GameTree" },
    { name = "AnimTree" },
    { name = "Random" },
    { name = "TaskManager", maxFps = 60 },
    { name = "SettingsManager" },
    { name = "Lua", files = {
        { file = "script/PathSettings.lua" },
        { file = "script/Scenes.lua" },
        { file = "script/Dialogs.lua" },
        { file = "script/Episodes.lua" },
        { file = "script/Scoring.lua" },
        { file = "script/GameScenes.lua" },
        { file = "script/LevelScenes.lua" },
        { file = "script/StoryAnimations.lua" },
        { file = "script/Stations.lua" },
        { file = "script/Customers.lua" },
        { file = "script/Floaters.lua" },
    } },
    -- The game is laid out on a screen 2048 x 1536 units large, shown in a
    -- window of 1024 x 768 pixels when not full screen.
    { name = "GameWindow", width = 1024, height = 768, unitWidth = 2048, unitHeight = 1536, fullScreen = false },
    { name = "Renderer" },
    { name = "SoundManager" },
    { name = "ParticleManager" },
    { name = "ResourceManager", gameResources = "script/Resources.lua" },
    { name = "InputHandler" },
    { name = "SceneManager" },
    { name = "PlayerManager" },
    { name = "RunScripts" },
    { name = "activateScene", scene = "splash" },
}
