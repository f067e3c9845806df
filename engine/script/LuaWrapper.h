#pragma once
// Native functions for Lua. Any native callable (a method, a free function, an
// accessor of a data member, a lambda) is wrapped in a small adaptor that lives
// in a Lua full userdata; a native closure over that userdata (and the key
// "__cpp") is what scripts see. Lua's collector ends the adaptor (and whatever its callable
// captured) when no Lua value refers to the closure any more.
//
// Arguments are fetched by the adaptor's arity (KX::LuaWrapperBase::GetArgs)
// and converted by the parameter's type: a class pointer is the live object
// behind a table's "__cpp" (null otherwise), bool is Lua truth, numbers are the
// interpreter's number conversion (integers truncated), KX::utf8string is a
// string or a number's text, KX::LuaVar is the value itself, a point type reads
// x/[1] and y/[2], a list of strings reads an array, and a type constructible
// from a KX::LuaVar builds itself. When the first parameter is a class pointer
// (self) and no live object of that class stands behind it, nothing is called
// and the closure returns no values.

#include <functional>
#include <new>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/KXVector.h"
#include "engine/core/NumberFormat.h"
#include "engine/core/utf8string.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaVar.h"

struct lua_State;

namespace KX {

class LuaState;

class LuaWrapperBase : public Interface {
public:
    explicit LuaWrapperBase(LuaState* state) : m_State(state) {}
    ~LuaWrapperBase() override = default;

    // Fetches, converts, calls and pushes the result; returns the number of results.
    virtual int Call(lua_State* L) = 0;
    // Whether a callable is held.
    virtual bool IsValid() const = 0;

    LuaState* GetState() const { return m_State; }

    // The native function behind every closure, and the adaptor userdata's __gc.
    static int Dispatch(lua_State* L);
    static int GarbageCollect(lua_State* L);

    // Where each of the arity parameters comes from: a stack index, or 0 for
    // no value. Arity 1 takes value 1; arity 2 packs the values after a table
    // self into one array table when there are more than two (so
    // obj:f(10, 20) receives {10, 20}); arity 3 and more take values 1..arity
    // only when that many are there, and nothing otherwise: that slip is
    // logged as a script error, once for each place in a script that makes it.
    static void GetArgs(lua_State* L, int arity, int* indices);
    // The values from first to the top as one table: the value itself when it
    // is a single table, otherwise a new array table pushed on the stack.
    static int PackArgs(lua_State* L, int first);

    // Pushes a userdata with room for one adaptor of the given size and returns
    // that room; FinishClosure then turns the userdata into the closure.
    static void* NewAdaptorStorage(lua_State* L, size_t size);
    static void FinishClosure(lua_State* L, LuaWrapperBase* adaptor);

protected:
    LuaState* m_State;
};

// The conversions between Lua values and native parameters and results.
namespace LuaBinding {

// The live object behind a stack value; only while an adaptor runs.
LuaObject* ObjectAt(lua_State* L, int index);
bool BoolAt(lua_State* L, int index);
double NumberAt(lua_State* L, int index);
utf8string StringAt(lua_State* L, int index);
LuaVar VarAt(LuaState* state, lua_State* L, int index);
void PointAt(lua_State* L, int index, double& x, double& y);
void StringListAt(lua_State* L, int index, std::vector<utf8string>& out);

void PushNil(lua_State* L);
void PushBool(lua_State* L, bool value);
void PushNumber(lua_State* L, double value);
void PushString(lua_State* L, const char* text, size_t length);
void PushCString(lua_State* L, const char* text);
void PushObject(lua_State* L, const LuaObject* object);
void PushLightUserdata(lua_State* L, const void* pointer);
void PushVar(LuaState* state, lua_State* L, const LuaVar& value);
void PushTableRef(lua_State* L, const LuaTableRef& ref);
void PushPoint(lua_State* L, double x, double y);
lua_State* MainThreadOf(LuaState* state);

template <class T>
struct AlwaysFalse : std::false_type {};

template <class T, class = void>
struct IsPointLike : std::false_type {};
template <class T>
struct IsPointLike<T, std::void_t<decltype(std::declval<T&>().x), decltype(std::declval<T&>().y)>>
    : std::bool_constant<std::is_arithmetic_v<std::remove_reference_t<decltype(std::declval<T&>().x)>> &&
                         std::is_arithmetic_v<std::remove_reference_t<decltype(std::declval<T&>().y)>>> {};

template <class T>
struct IsStringList : std::false_type {};
template <>
struct IsStringList<std::vector<utf8string>> : std::true_type {};
template <>
struct IsStringList<KXVector<utf8string>> : std::true_type {};

template <class T>
using Plain = std::remove_cv_t<std::remove_reference_t<T>>;

// One parameter: the native value it holds while the call runs.
template <class P>
struct Arg {
    using Holder = Plain<P>;

    static Holder Get(LuaState* state, lua_State* L, int index) {
        using T = Holder;
        if constexpr (std::is_pointer_v<T>) {
            using C = std::remove_cv_t<std::remove_pointer_t<T>>;
            static_assert(std::is_polymorphic_v<C>, "class pointers from Lua must be engine objects");
            LuaObject* object = ObjectAt(L, index);
            if constexpr (std::is_base_of_v<C, LuaObject>) {
                return object;
            } else {
                if (!object) return nullptr;
                // Most calls reach an object of exactly the bound class.
                if constexpr (std::is_base_of_v<LuaObject, C>) {
                    if (typeid(*object) == typeid(C)) return static_cast<T>(object);
                }
                return dynamic_cast<T>(object);
            }
        } else if constexpr (std::is_same_v<T, bool>) {
            return BoolAt(L, index);
        } else if constexpr (std::is_arithmetic_v<T>) {
            return TruncateNumber<T>(NumberAt(L, index));
        } else if constexpr (std::is_same_v<T, utf8string>) {
            return StringAt(L, index);
        } else if constexpr (std::is_same_v<T, LuaVar>) {
            return VarAt(state, L, index);
        } else if constexpr (IsStringList<T>::value) {
            std::vector<utf8string> items;
            StringListAt(L, index, items);
            if constexpr (std::is_same_v<T, std::vector<utf8string>>) {
                return items;
            } else {
                T list;
                for (auto& item : items) list.PushBack(item);
                return list;
            }
        } else if constexpr (std::is_constructible_v<T, const LuaVar&>) {
            return T(VarAt(state, L, index));
        } else if constexpr (IsPointLike<T>::value) {
            T point{};
            double x = point.x, y = point.y;
            PointAt(L, index, x, y);
            point.x = static_cast<decltype(point.x)>(x);
            point.y = static_cast<decltype(point.y)>(y);
            return point;
        } else {
            static_assert(AlwaysFalse<T>::value, "no Lua conversion for this parameter type");
        }
    }
};

template <class R>
int PushResult(LuaState* state, lua_State* L, R&& result) {
    using T = Plain<R>;
    if constexpr (std::is_same_v<T, bool>) {
        PushBool(L, result);
    } else if constexpr (std::is_arithmetic_v<T>) {
        PushNumber(L, static_cast<double>(result));
    } else if constexpr (std::is_same_v<T, utf8string>) {
        PushString(L, result.c_str(), result.Bytes().size());
    } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
        PushCString(L, result);
    } else if constexpr (std::is_pointer_v<T>) {
        using C = std::remove_cv_t<std::remove_pointer_t<T>>;
        if constexpr (std::is_base_of_v<LuaObject, C>)
            PushObject(L, static_cast<const LuaObject*>(result));
        else
            PushLightUserdata(L, static_cast<const void*>(result));
    } else if constexpr (std::is_base_of_v<LuaObject, T>) {
        PushObject(L, static_cast<const LuaObject*>(&result));
    } else if constexpr (std::is_same_v<T, LuaVar>) {
        PushVar(state, L, result);
    } else if constexpr (std::is_same_v<T, LuaTableRef>) {
        PushTableRef(L, result);
    } else if constexpr (IsPointLike<T>::value) {
        PushPoint(L, static_cast<double>(result.x), static_cast<double>(result.y));
    } else {
        static_assert(AlwaysFalse<T>::value, "no Lua conversion for this result type");
    }
    return 1;
}

}  // namespace LuaBinding

// The adaptor family: R is the result (void for none), A the parameters.
template <class R, class... A>
class LuaWrapperT : public LuaWrapperBase {
public:
    using Function = std::function<R(A...)>;

    LuaWrapperT(LuaState* state, Function function) : LuaWrapperBase(state), m_Function(std::move(function)) {}

    bool IsValid() const override { return static_cast<bool>(m_Function); }

    int Call(lua_State* L) override {
        [[maybe_unused]] int indices[sizeof...(A) > 0 ? sizeof...(A) : 1] = {};
        GetArgs(L, static_cast<int>(sizeof...(A)), indices);
        return Invoke(L, indices, std::index_sequence_for<A...>{});
    }

private:
    template <size_t... I>
    int Invoke([[maybe_unused]] lua_State* L, [[maybe_unused]] const int* indices, std::index_sequence<I...>) {
        // Braced initialisation converts the arguments in order.
        std::tuple<typename LuaBinding::Arg<A>::Holder...> args{LuaBinding::Arg<A>::Get(m_State, L, indices[I])...};
        if constexpr (sizeof...(A) > 0) {
            using Self = LuaBinding::Plain<std::tuple_element_t<0, std::tuple<A...>>>;
            if constexpr (std::is_pointer_v<Self>) {
                if (!std::get<0>(args)) return 0;  // no live object of the class: do not call
            }
        }
        if constexpr (std::is_void_v<R>) {
            m_Function(std::get<I>(args)...);
            return 0;
        } else {
            return LuaBinding::PushResult(m_State, L, m_Function(std::get<I>(args)...));
        }
    }

    Function m_Function;
};

template <class A1>
using LuaWrapper1 = LuaWrapperT<void, A1>;
template <class A1, class A2>
using LuaWrapper2 = LuaWrapperT<void, A1, A2>;
template <class A1, class A2, class A3>
using LuaWrapper3 = LuaWrapperT<void, A1, A2, A3>;
template <class A1, class A2, class A3, class A4>
using LuaWrapper4 = LuaWrapperT<void, A1, A2, A3, A4>;
template <class A1, class A2, class A3, class A4, class A5>
using LuaWrapper5 = LuaWrapperT<void, A1, A2, A3, A4, A5>;
template <class R>
using LuaWrapperRet = LuaWrapperT<R>;
template <class R, class A1>
using LuaWrapperRet1 = LuaWrapperT<R, A1>;
template <class R, class A1, class A2>
using LuaWrapperRet2 = LuaWrapperT<R, A1, A2>;
template <class R, class A1, class A2, class A3>
using LuaWrapperRet3 = LuaWrapperT<R, A1, A2, A3>;
template <class R, class A1, class A2, class A3, class A4>
using LuaWrapperRet4 = LuaWrapperT<R, A1, A2, A3, A4>;

namespace LuaBinding {

// The signature a callable is bound with. Methods take their object first.
template <class F, class = void>
struct Callable;

template <class M>
struct CallOperator;
template <class C, class R, class... A>
struct CallOperator<R (C::*)(A...)> {
    using Signature = R(A...);
};
template <class C, class R, class... A>
struct CallOperator<R (C::*)(A...) const> {
    using Signature = R(A...);
};
template <class C, class R, class... A>
struct CallOperator<R (C::*)(A...) noexcept> {
    using Signature = R(A...);
};
template <class C, class R, class... A>
struct CallOperator<R (C::*)(A...) const noexcept> {
    using Signature = R(A...);
};

template <class F>
struct Callable<F, std::void_t<decltype(&F::operator())>> : CallOperator<decltype(&F::operator())> {};
template <class R, class... A>
struct Callable<R (*)(A...)> {
    using Signature = R(A...);
};
template <class R, class... A>
struct Callable<R (*)(A...) noexcept> {
    using Signature = R(A...);
};
template <class R, class... A>
struct Callable<R(A...)> {
    using Signature = R(A...);
};
template <class C, class R, class... A>
struct Callable<R (C::*)(A...)> {
    using Signature = R(C*, A...);
};
template <class C, class R, class... A>
struct Callable<R (C::*)(A...) const> {
    using Signature = R(C*, A...);
};
template <class C, class R, class... A>
struct Callable<R (C::*)(A...) noexcept> {
    using Signature = R(C*, A...);
};
template <class C, class R, class... A>
struct Callable<R (C::*)(A...) const noexcept> {
    using Signature = R(C*, A...);
};

template <class S>
struct AdaptorFor;
template <class R, class... A>
struct AdaptorFor<R(A...)> {
    using Type = LuaWrapperT<R, A...>;
};

template <class S, class M>
struct MethodCaller;
template <class R, class C, class... A, class M>
struct MethodCaller<R(C*, A...), M> {
    static std::function<R(C*, A...)> Make(M method) {
        if (!method) return {};
        return [method](C* self, A... args) -> R { return (self->*method)(std::forward<A>(args)...); };
    }
};

template <class F>
auto ToFunction(F&& callable) {
    using D = std::decay_t<F>;
    using Signature = typename Callable<D>::Signature;
    if constexpr (std::is_member_function_pointer_v<D>) {
        return MethodCaller<Signature, D>::Make(callable);
    } else if constexpr (std::is_pointer_v<D>) {
        return callable ? std::function<Signature>(callable) : std::function<Signature>();
    } else {
        return std::function<Signature>(std::forward<F>(callable));
    }
}

}  // namespace LuaBinding

// The adaptor of a callable without parameters or result, and the one place
// that turns any callable into a Lua value.
class LuaWrapper : public LuaWrapperT<void> {
public:
    using LuaWrapperT<void>::LuaWrapperT;

    // Pushes a closure over an adaptor holding the callable on the state's
    // interpreter; an empty callable pushes nil.
    template <class F>
    static void PushClosure(LuaState* state, F&& callable) {
        PushClosureOn(state, LuaBinding::MainThreadOf(state), std::forward<F>(callable));
    }

    template <class F>
    static void PushClosureOn(LuaState* state, lua_State* L, F&& callable) {
        if (!L) return;
        auto function = LuaBinding::ToFunction(std::forward<F>(callable));
        if (!function) {
            LuaBinding::PushNil(L);
            return;
        }
        using Signature = typename LuaBinding::Callable<std::decay_t<F>>::Signature;
        using Adaptor = typename LuaBinding::AdaptorFor<Signature>::Type;
        static_assert(alignof(Adaptor) <= alignof(std::max_align_t), "adaptor needs a stricter alignment");
        void* storage = NewAdaptorStorage(L, sizeof(Adaptor));
        Adaptor* adaptor = new (storage) Adaptor(state, std::move(function));
        FinishClosure(L, adaptor);
    }
};

template <class F>
void LuaTableRef::BindFunction(F&& callable) {
    lua_State* L = m_Table.GetLuaState();
    if (!L) return;
    LuaWrapper::PushClosureOn(m_Table.GetState(), L, std::forward<F>(callable));
    AssignFromStack();
}

// Binds the methods and properties of a class C into its class table.
template <class C>
class LuaClassBinder {
public:
    LuaClassBinder(LuaState* state, LuaVar classTable) : m_State(state), m_Class(std::move(classTable)) {}

    const LuaVar& ClassTable() const { return m_Class; }

    template <class F>
    LuaClassBinder& Method(const char* name, F&& method) {
        m_Class[name].BindFunction(std::forward<F>(method));
        return *this;
    }
    template <class G>
    LuaClassBinder& Getter(const char* name, G&& getter) {
        m_Class.GetGettersTable()[name].BindFunction(std::forward<G>(getter));
        return *this;
    }
    template <class S>
    LuaClassBinder& Setter(const char* name, S&& setter) {
        m_Class.GetSettersTable()[name].BindFunction(std::forward<S>(setter));
        return *this;
    }
    template <class G, class S>
    LuaClassBinder& Property(const char* name, G&& getter, S&& setter) {
        Getter(name, std::forward<G>(getter));
        return Setter(name, std::forward<S>(setter));
    }
    // A property bound straight to a data member of C.
    template <class M>
    LuaClassBinder& Member(const char* name, M C::*member, bool writable = true) {
        Getter(name, std::function<const M&(C*)>([member](C* self) -> const M& { return self->*member; }));
        if (writable) {
            Setter(name, std::function<void(C*, const M&)>([member](C* self, const M& value) {
                       if (&(self->*member) != &value) self->*member = value;
                   }));
        }
        return *this;
    }
    // "__tostring" = KX::LuaObjectToString.
    LuaClassBinder& BindToString() {
        m_Class["__tostring"].BindFunction(&LuaObjectToString);
        return *this;
    }

private:
    LuaState* m_State;
    LuaVar m_Class;
};

}  // namespace KX
