-- engine/core.lua: the class machinery and table helpers that the engine
-- calls by name. It runs before any native class is registered.
--
-- Classes. classes[name] is a class table. It is the metatable of every object
-- of the class: reading a missing field looks for a method up the chain of
-- base classes, then for a property getter (__getters[name](object));
-- writing a field that the object does not hold calls a property setter
-- (__setters[name](object, value)) found up the chain, else stores the value
-- in the object itself. The engine binds native methods into class tables and
-- native getters and setters into their __getters and __setters tables.

classes = classes or {}

local rawget, rawset, type, pairs, next = rawget, rawset, type, pairs, next
local getmetatable, setmetatable, tostring, tonumber = getmetatable, setmetatable, tostring, tonumber

function getClass(name)
    if type(name) ~= "string" then return nil end
    return rawget(classes, name)
end

-- Whether base, or one of its bases, is cls itself.
local function inheritsFrom(base, cls)
    local current = base
    while current ~= nil do
        if current == cls then return true end
        current = rawget(current, "__base")
    end
    return false
end

-- cls[field] holds a table that falls back on the base class's table.
local function linkedTable(cls, field, base)
    local own = rawget(cls, field)
    if own == nil then
        own = {}
        rawset(cls, field, own)
    end
    if base ~= nil then
        local inherited = rawget(base, field)
        if inherited == nil then
            inherited = {}
            rawset(base, field, inherited)
        end
        setmetatable(own, { __index = inherited })
    else
        setmetatable(own, nil)
    end
    return own
end

-- A class without a __tostring of its own uses the nearest base's, found when
-- an object is printed, so bases may bind theirs after derived classes exist.
local function forwardToString(object)
    local current = getmetatable(object)
    while current ~= nil do
        local own = rawget(current, "__tostring")
        if own ~= nil and own ~= forwardToString then return own(object) end
        current = rawget(current, "__base")
    end
    local metatable = getmetatable(object)
    setmetatable(object, nil)
    local text = tostring(object)
    setmetatable(object, metatable)
    return text
end

function setupMetatable(name, baseName)
    local cls = rawget(classes, name)
    if cls == nil then
        cls = {}
        rawset(classes, name, cls)
    end
    local base = nil
    if type(baseName) == "string" and baseName ~= "" then
        base = rawget(classes, baseName) or setupMetatable(baseName)
        if inheritsFrom(base, cls) then base = nil end
    end
    -- An object reads its class through these: object.class is its class
    -- table and object.className (class.className) its name, which is what a
    -- node's description writes back as "class".
    rawset(cls, "__className", name)
    rawset(cls, "className", name)
    rawset(cls, "class", cls)
    rawset(cls, "__base", base)
    setmetatable(cls, base ~= nil and { __index = base } or nil)
    local getters = linkedTable(cls, "__getters", base)
    local setters = linkedTable(cls, "__setters", base)

    rawset(cls, "__index", function(object, key)
        local value = cls[key]
        if value ~= nil then return value end
        local getter = getters[key]
        if getter ~= nil then return getter(object) end
        return nil
    end)
    rawset(cls, "__newindex", function(object, key, value)
        local setter = setters[key]
        if setter ~= nil then
            setter(object, value)
        else
            rawset(object, key, value)
        end
    end)
    if rawget(cls, "__tostring") == nil then rawset(cls, "__tostring", forwardToString) end
    return cls
end

-- The nearest class in the chain of name's classes (name itself first) that
-- the engine knows natively; nil when there is none.
function getTopMostCppClassName(name)
    local names = type(KX) == "table" and type(KX.getCppClassNames) == "function" and KX.getCppClassNames()
    if type(names) ~= "table" then return nil end
    local seen = {}
    local current = name
    while type(current) == "string" and not seen[current] do
        if names[current] then return current end
        seen[current] = true
        local cls = getClass(current)
        local base = cls and rawget(cls, "__base")
        current = base and rawget(base, "__className")
    end
    return nil
end

-- Copies source's entries into target. depth -1 copies nested tables at every
-- level, depth n copies them n - 1 levels deep (1: nested tables are shared).
-- keepExisting leaves entries target already has; copyMetatables gives the
-- copied tables their source's metatable. A table met twice is copied once.
function table.copy_into(target, source, depth, keepExisting, copyMetatables, copies)
    if type(target) ~= "table" or type(source) ~= "table" then return target end
    depth = tonumber(depth) or -1
    copies = type(copies) == "table" and copies or {}
    copies[source] = target
    for key, value in pairs(source) do
        if not (keepExisting and rawget(target, key) ~= nil) then
            if type(value) == "table" and depth ~= 1 and depth ~= 0 then
                local copy = copies[value]
                if copy == nil then
                    copy = {}
                    table.copy_into(copy, value, depth > 0 and depth - 1 or -1, false, copyMetatables, copies)
                    if copyMetatables then setmetatable(copy, getmetatable(value)) end
                end
                target[key] = copy
            else
                target[key] = value
            end
        end
    end
    return target
end

-- A non-empty table whose keys are exactly 1 .. n.
function table.is_array(value)
    if type(value) ~= "table" then return false end
    local count = 0
    for key in pairs(value) do
        if type(key) ~= "number" or key < 1 or key % 1 ~= 0 then return false end
        count = count + 1
    end
    if count == 0 then return false end
    for index = 1, count do
        if rawget(value, index) == nil then return false end
    end
    return true
end

-- Called as a method of an object's table: the description's entries become
-- the object's, through its setters. "setup" was applied before and "init" is
-- taken by the engine only when it is callable. "class" named the class the
-- object was made as, which its metatable already is: copying the name would
-- hide the class table that object.class reads.
local notCopied = { setup = true, init = true, class = true }

function copySetupTable(object, description)
    if type(object) ~= "table" or type(description) ~= "table" then return end
    for key, value in pairs(description) do
        if not notCopied[key] then object[key] = value end
    end
end

-- Serialising tables as Lua source: name = { ... }. Strings are escaped so
-- that any bytes read back unchanged; numbers keep every digit; functions,
-- userdata and tables met again inside themselves are left out.

local reservedWords = {}
for word in ("and break do else elseif end false for function if in local nil not or repeat return then true until while"):gmatch("%a+") do
    reservedWords[word] = true
end

local escapes = { ['"'] = '\\"', ["\\"] = "\\\\", ["\n"] = "\\n", ["\r"] = "\\r", ["\t"] = "\\t" }

local function quote(text)
    return '"' .. text:gsub('[%c"\\]', function(c)
        return escapes[c] or string.format("\\%03d", c:byte())
    end) .. '"'
end

local function numberText(number)
    if number ~= number then return "0/0" end
    if number == math.huge then return "1/0" end
    if number == -math.huge then return "-1/0" end
    if number % 1 == 0 and number >= -2^53 and number <= 2^53 then return string.format("%.0f", number) end
    return string.format("%.17g", number)
end

local function keyText(key)
    local kind = type(key)
    if kind == "string" then
        if key:match("^[%a_][%w_]*$") and not reservedWords[key] then return key end
        return "[" .. quote(key) .. "]"
    elseif kind == "number" then
        if key ~= key then return nil end
        return "[" .. numberText(key) .. "]"
    elseif kind == "boolean" then
        return "[" .. tostring(key) .. "]"
    end
    return nil
end

local keyOrder = { number = 1, string = 2, boolean = 3 }

local function compareKeys(a, b)
    local ta, tb = type(a), type(b)
    if ta ~= tb then return keyOrder[ta] < keyOrder[tb] end
    if ta == "boolean" then return (not a) and b end
    return a < b
end

local writeValue

local function writeTable(out, value, indent, open)
    open[value] = true
    local keys = {}
    for key in pairs(value) do
        if keyText(key) ~= nil then keys[#keys + 1] = key end
    end
    table.sort(keys, compareKeys)
    out[#out + 1] = "{\n"
    local inner = indent .. "\t"
    for _, key in ipairs(keys) do
        local entry = value[key]
        local kind = type(entry)
        if (kind == "string" or kind == "number" or kind == "boolean" or kind == "table") and not open[entry] then
            out[#out + 1] = inner .. keyText(key) .. " = "
            writeValue(out, entry, inner, open)
            out[#out + 1] = ",\n"
        end
    end
    out[#out + 1] = indent .. "}"
    open[value] = nil
end

writeValue = function(out, value, indent, open)
    local kind = type(value)
    if kind == "string" then
        out[#out + 1] = quote(value)
    elseif kind == "number" then
        out[#out + 1] = numberText(value)
    elseif kind == "boolean" then
        out[#out + 1] = tostring(value)
    elseif kind == "table" then
        writeTable(out, value, indent, open)
    else
        out[#out + 1] = "nil"
    end
end

-- Returns { text } and, when fileName is given, writes the text to that file
-- (through a temporary file renamed over it, so a failed write leaves the old
-- file whole). On failure returns { text, message }. The option number is
-- accepted for callers that pass one; the layout is always one entry a line.
function serializeTable(name, value, fileName, option)
    local out = {}
    if type(name) == "string" and name ~= "" then
        out[1] = name .. " = "
    else
        out[1] = "return "
    end
    writeValue(out, value, "", {})
    out[#out + 1] = "\n"
    local text = table.concat(out)
    if type(fileName) == "string" and fileName ~= "" then
        if type(KX) == "table" and type(KX.create_file_path) == "function" then KX.create_file_path(fileName) end
        local temporary = fileName .. ".tmp"
        local file, openError = io.open(temporary, "wb")
        if not file then return { text, openError or "cannot open " .. temporary } end
        local written, writeError = file:write(text)
        local closed = file:close()
        if not written or not closed then
            os.remove(temporary)
            return { text, writeError or "cannot write " .. temporary }
        end
        local renamed, renameError = os.rename(temporary, fileName)
        if not renamed then
            os.remove(temporary)
            return { text, renameError or "cannot replace " .. fileName }
        end
    end
    return { text }
end

-- A cell of a level's walk grid as scripts hold it: a table whose __cpp is
-- the cell's address. The class has no members of its own; native code
-- recognises the value when a script hands it back.
setupMetatable("GridNode")
