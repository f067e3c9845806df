// The cost of a native method bound through the Lua adaptors, against a bare
// lua_CFunction doing the same work. Each iteration is 1,000,000 calls made
// from a Lua loop.

#include <benchmark/benchmark.h>

#include <lua5.1/lua.hpp>

#include "engine/core/ObjectFactory.h"
#include "engine/script/Lua.h"

namespace {

constexpr int kCalls = 1000000;

class Counter : public KX::BaseObject, public KX::RefCount, public KX::LuaObject {
public:
    Counter() { BindLuaClass("Counter"); }
    void Add(int amount) { total += amount; }
    static void RegisterLuaClass(KX::LuaState* state) {
        KX::LuaClassBinder<Counter>(state, KX::DefineLuaClass<KX::LuaObject>(state, "Counter", "LuaObject"))
            .Method("add", &Counter::Add);
    }
    long long total = 0;
};

// What the adaptor does, written by hand: self from "__cpp", the argument, the call.
int BareAdd(lua_State* L) {
    lua_pushliteral(L, "__cpp");
    lua_rawget(L, 1);
    auto* counter = static_cast<Counter*>(static_cast<KX::LuaObject*>(lua_touserdata(L, -1)));
    counter->Add(static_cast<int>(lua_tonumber(L, 2)));
    return 0;
}

// The least a native function can be: it reads its argument and returns.
int EmptyFunction(lua_State* L) {
    benchmark::DoNotOptimize(lua_tonumber(L, 2));
    return 0;
}

class Fixture {
public:
    Fixture() {
        state.DoString("dofile('content/engine/core.lua')");
        if (!state.GetGlobals().Get("setupMetatable").IsFunction())
            state.DoString("dofile('../content/engine/core.lua')");
        if (!state.GetGlobals().Get("setupMetatable").IsFunction())
            state.DoString("dofile('../../content/engine/core.lua')");
        Counter::RegisterLuaClass(&state);
        counter = std::make_unique<Counter>();
        KX::LuaVar globals = state.GetGlobals();
        globals["counter"] = counter->GetTable();
        lua_State* L = state.GetL();
        lua_pushcfunction(L, &BareAdd);
        lua_setglobal(L, "bareAdd");
        lua_pushcfunction(L, &EmptyFunction);
        lua_setglobal(L, "emptyFunction");
    }
    ~Fixture() { counter.reset(); }

    // Compiles the loop once and returns it as a var.
    KX::LuaVar Loop(const char* body) {
        std::string code = std::string("return function() local counter = counter ") + body + " end";
        return state.DoString(KX::utf8string(code));
    }

    KX::LuaState state;
    std::unique_ptr<Counter> counter;
};

void Run(benchmark::State& run, const char* body) {
    Fixture fixture;
    KX::LuaVar loop = fixture.Loop(body);
    if (!loop.IsFunction()) {
        run.SkipWithError("the loop did not compile (core.lua not found?)");
        return;
    }
    for (auto _ : run) loop.Call();
    run.SetItemsProcessed(run.iterations() * kCalls);
    run.counters["ns_per_call"] = benchmark::Counter(static_cast<double>(run.iterations()) * kCalls,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EmptyCFunction(benchmark::State& run) {
    Run(run, "local f = emptyFunction for i = 1, 1000000 do f(counter, i) end");
}
void BM_BareCFunction(benchmark::State& run) { Run(run, "local f = bareAdd for i = 1, 1000000 do f(counter, i) end"); }
void BM_BoundMethod(benchmark::State& run) {
    Run(run, "local f = counter.add for i = 1, 1000000 do f(counter, i) end");
}
void BM_BoundMethodLookedUpEachCall(benchmark::State& run) { Run(run, "for i = 1, 1000000 do counter:add(i) end"); }

BENCHMARK(BM_EmptyCFunction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCFunction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoundMethod)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoundMethodLookedUpEachCall)->Unit(benchmark::kMillisecond);

}  // namespace
