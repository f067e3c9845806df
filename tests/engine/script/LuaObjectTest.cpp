/*
 * Tests how native objects look and behave in Lua. Widget offers scripts a method, a property and
 * a member, and Gadget is the foreign class. The fixture registers both with a factory and gives
 * scripts one function that makes a widget and one that drops them all, so a script can go on
 * using a table after its object is gone. A description passes through Setup into the object's
 * table and setters, and deletion leaves the table marked and without a metatable.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/ObjectFactory.h"
#include "engine/script/Lua.h"
#include "tests/support/ScriptTestState.h"

using KX::LuaVar;
using KX::utf8string;
using KX::Test::ScriptTestState;

namespace {

// Counts the calls that really reached Widget::Grow, so a test can show that a refused call did
// nothing. The fixture sets it back to 0 for each test.
int g_NativeCalls = 0;

// A node class with a property, a method and a nested Setup trace.
class Widget : public KX::BaseObject, public KX::RefCount, public KX::LuaObject {
public:
    // A derived constructor may name another class afterwards; the last name given decides the
    // metatable.
    Widget() { BindLuaClass("Widget"); }

    int GetSize() const { return m_Size; }
    void SetSize(int size) { m_Size = size; }
    void Grow(int amount) {
        ++g_NativeCalls;
        m_Size += amount;
    }

    // Records each description once the base has applied it.
    void Setup(const LuaVar& description) override {
        // The base has to run first. It applies a nested setup table through this same virtual
        // method, so the inner tags are recorded before the outer one.
        LuaObject::Setup(description);
        utf8string tag;
        if (description.TryGetString("tag", tag)) m_SetupOrder += tag.Bytes();
    }

    static void RegisterLuaClass(KX::LuaState* state) {
        // The binder fills the class table that DefineLuaClass returns. A script's access to size
        // goes through the getter and setter, while label reaches the member directly.
        KX::LuaClassBinder<Widget>(state, KX::DefineLuaClass<KX::LuaObject>(state, "Widget", "LuaObject"))
            .Method("grow", &Widget::Grow)
            .Property("size", &Widget::GetSize, &Widget::SetSize)
            .Member("label", &Widget::m_Label)
            .BindToString();
    }

    std::string m_SetupOrder;
    utf8string m_Label;

private:
    int m_Size = 0;
};

// A shared class: another class that a Widget method must refuse as self.
class Gadget : public KX::BaseObject, public KX::LuaObject {
public:
    Gadget() { BindLuaClass("Gadget"); }
    static void RegisterLuaClass(KX::LuaState* state) {
        KX::DefineLuaClass<KX::LuaObject>(state, "Gadget", "LuaObject");
    }
};

class LuaObjectTest : public ::testing::Test {
protected:
    // The factory is built on the interpreter's state, so lua has to stay declared above factory.
    LuaObjectTest() : factory(lua.State()) {
        // Widget is reference-counted and handed out as a SmartPtr; Gadget has no count of its own
        // and is registered with the factory for shared objects.
        factory.RegisterFactory("Widget", std::make_shared<KX::FactoryFor<Widget>>());
        factory.RegisterSharedFactory("Gadget", std::make_shared<KX::SharedFactoryFor<Gadget>>());
        // Test glue: scripts create objects by description and release them by name.
        KX::LuaVar globals = lua.State()->GetGlobals();
        // Builds the object that the description names and returns its table, or an empty LuaVar
        // if the result is not a Widget.
        globals["createFromDescription"].BindFunction([this](const LuaVar& description) -> LuaVar {
            KX::SmartPtr<KX::RefCount> made = factory.CreateObjectFromDescription(description);
            auto* widget = dynamic_cast<Widget*>(made.Get());
            if (!widget) return LuaVar();
            // Without this reference the local pointer would be the last one, and the widget would
            // be gone before the script got its table.
            held.push_back(made);
            return widget->GetTable();
        });
        globals["destroyAll"].BindFunction([this]() { held.clear(); });
        g_NativeCalls = 0;
    }
    // Drops the widgets while the interpreter and the factory still exist.
    ~LuaObjectTest() override { held.clear(); }

    ScriptTestState lua;
    KX::ObjectFactory factory;
    std::vector<KX::SmartPtr<KX::RefCount>> held;
};

TEST_F(LuaObjectTest, NativeClassIsCreatedFromADescription) {
    // The size is 5 from the description and 7 after grow(2). It is read once through the property
    // in Lua and once through GetSize, so both sides have to agree.
    LuaVar result = lua.Run(
        "local w = createFromDescription{ class = 'Widget', size = 5, label = 'first' }\n"
        "w:grow(2)\n"
        "return { size = w.size, label = w.label, meta = getmetatable(w) == classes.Widget }");
    ASSERT_TRUE(result.IsTable());
    EXPECT_EQ(result.Get("size").ToNumber(), 7);
    EXPECT_EQ(result.Get("label").ToString(), "first");
    EXPECT_TRUE(result.Get("meta").ToBoolean());
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(dynamic_cast<Widget*>(held[0].Get())->GetSize(), 7);
}

TEST_F(LuaObjectTest, LuaClassDerivedFromANativeClassGetsItsMetatableAndInit) {
    // FancyWidget exists only in Lua, and no factory is registered under that name. The object
    // made is a native Widget that carries the Lua class's metatable, and its init receives the
    // description. double adds the size to itself, so 3 becomes 6.
    LuaVar result = lua.Run(
        "setupMetatable('FancyWidget', 'Widget')\n"
        "function classes.FancyWidget:init(description) self.initTag = description.tag end\n"
        "function classes.FancyWidget:double() self:grow(self.size) end\n"
        "local w = createFromDescription{ class = 'FancyWidget', size = 3, tag = 'x' }\n"
        "w:double()\n"
        "return { size = w.size, tag = w.initTag, meta = getmetatable(w) == classes.FancyWidget }");
    ASSERT_TRUE(result.IsTable());
    EXPECT_EQ(result.Get("size").ToNumber(), 6);
    EXPECT_EQ(result.Get("tag").ToString(), "x");
    EXPECT_TRUE(result.Get("meta").ToBoolean());
}

TEST_F(LuaObjectTest, ClassTablesNameThemselvesAndTheDescribedClassStaysTheTable) {
    LuaVar result = lua.Run(
        "setupMetatable('FancyWidget', 'Widget')\n"
        "local plain = createFromDescription{ class = 'Widget' }\n"
        "local fancy = createFromDescription{ class = 'FancyWidget', className = 'Mouse' }\n"
        "return { classIsTable = classes.Widget.class == classes.Widget,\n"
        "         name = classes.Widget.className, plainClass = plain.class == classes.Widget,\n"
        "         plainName = plain.className, fancyClass = fancy.class == classes.FancyWidget,\n"
        "         fancyName = fancy.class.className, ownName = fancy.className,\n"
        "         rawClass = rawget(fancy, 'class') }");
    ASSERT_TRUE(result.IsTable());
    EXPECT_TRUE(result.Get("classIsTable").ToBoolean());
    EXPECT_EQ(result.Get("name").ToString(), "Widget");
    EXPECT_TRUE(result.Get("plainClass").ToBoolean());
    EXPECT_EQ(result.Get("plainName").ToString(), "Widget");
    // A Lua class names itself, not its native ancestor; other keys of the
    // description (className here) are still copied into the object.
    EXPECT_TRUE(result.Get("fancyClass").ToBoolean());
    EXPECT_EQ(result.Get("fancyName").ToString(), "FancyWidget");
    EXPECT_EQ(result.Get("ownName").ToString(), "Mouse");
    // The class name in the description is not stored in the object. If it were, fancy.class would
    // be that string and would hide the class table found through the metatable.
    EXPECT_TRUE(result.Get("rawClass").IsNil());
}

TEST_F(LuaObjectTest, DescriptionKeysReachTheSettersBeforeTheNativeSetupReadsThem) {
    // The script copy runs first and a setter converts as the adaptors do
    // ("7" arrives as 7); a native Setup reading its keys afterwards is strict.
    Widget widget;
    widget.Setup(lua.Run("return { size = '7', label = 3, tag = 5 }"));
    EXPECT_EQ(widget.GetSize(), 7);
    EXPECT_EQ(widget.m_Label, "3");
    EXPECT_EQ(widget.m_SetupOrder, "");  // tag is a number, not a string
    // Widget binds no setter for tag, so the value lands in the table as it came, still a number.
    EXPECT_TRUE(widget.GetTable().Get("tag").IsNumber());
}

TEST_F(LuaObjectTest, DeletedObjectTablesReachNoNativeCode) {
    // Once the last reference is dropped, w has no metatable: w.grow is nil, and w:grow(1) raises
    // an error. Calling classes.Widget.grow directly goes round that lookup and leaves the
    // decision to the check of self. The table stale has only a copy of __cpp taken while the
    // widget lived, and this must not be enough to reach the object.
    LuaVar result = lua.Run(
        "local w = createFromDescription{ class = 'Widget', size = 1 }\n"
        "local stale = { __cpp = w.__cpp }\n"
        "destroyAll()\n"
        "collectgarbage()\n"
        "local methodGone = w.grow == nil\n"
        "classes.Widget.grow(w, 1)\n"
        "classes.Widget.grow(stale, 1)\n"
        "local ok = pcall(function() w:grow(1) end)\n"
        "return { deleted = w.__deleted, cpp = w.__cpp, meta = getmetatable(w), text = tostring(w),\n"
        "         methodGone = methodGone, callFailed = not ok }");
    ASSERT_TRUE(result.IsTable());
    EXPECT_TRUE(result.Get("deleted").ToBoolean());
    EXPECT_EQ(result.Get("cpp").ToString(), "<deleted>");
    EXPECT_TRUE(result.Get("meta").IsNil());
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with "table:", Lua's own form for a table without a metatable.
    EXPECT_EQ(result.Get("text").ToString().Bytes().rfind("table:", 0), 0u);
    EXPECT_TRUE(result.Get("methodGone").ToBoolean());
    EXPECT_TRUE(result.Get("callFailed").ToBoolean());
    EXPECT_EQ(g_NativeCalls, 0);
}

TEST_F(LuaObjectTest, MethodsRefuseMissingPlainAndForeignSelf) {
    auto gadget = std::dynamic_pointer_cast<Gadget>(factory.CreateSharedObject("Gadget"));
    ASSERT_TRUE(gadget);
    lua.State()->GetGlobals()["gadget"] = gadget->GetTable();
    // select('#', ...) counts the returned values, so 0 means that a refused call returns nothing,
    // not even nil. Reaching the last line also shows that none of the refusals raises an error.
    LuaVar result = lua.Run(
        "local grow = classes.Widget.grow\n"
        "local count = select('#', grow())\n"
        "grow({})\n"
        "grow(gadget, 1)\n"
        "grow(null, 1)\n"
        "grow(5, 1)\n"
        "return count");
    EXPECT_EQ(result.ToNumber(), 0);
    EXPECT_EQ(g_NativeCalls, 0);
    lua.State()->GetGlobals()["gadget"].AssignNil();
}

TEST_F(LuaObjectTest, ToStringAndDeletedMarking) {
    auto widget = std::make_unique<Widget>();
    // This LuaVar keeps the table alive after the native object is deleted, so its marks can still
    // be read.
    LuaVar table = widget->GetTable();
    EXPECT_EQ(KX::LuaObjectToString(table), "");
    widget.reset();
    EXPECT_EQ(KX::LuaObjectToString(table), "<deleted>");
    EXPECT_TRUE(table.Get("__deleted").ToBoolean());
    EXPECT_EQ(KX::LuaObjectToString(LuaVar::FromNumber(lua.State(), 3)), "3");
    Widget* out = reinterpret_cast<Widget*>(1);
    EXPECT_FALSE(table.TryToObject(out));
    EXPECT_EQ(table.ToObject(), nullptr);
}

TEST_F(LuaObjectTest, BindingTheBaseThenTheDerivedClassLeavesTheDerivedMetatable) {
    class Derived : public Widget {
    public:
        Derived() { BindLuaClass("DerivedWidget"); }
    };
    // The class is set up before the object is made, so the name given in the constructor can be
    // found.
    lua.Run("setupMetatable('DerivedWidget', 'Widget')");
    Derived derived;
    LuaVar same = derived.GetTable().GetMetatable();
    EXPECT_TRUE(same == lua.State()->GetClass("DerivedWidget"));
    Widget* out = nullptr;
    // The object can be fetched as a Widget although its metatable belongs to DerivedWidget.
    EXPECT_TRUE(derived.GetTable().TryToObject(out));
    EXPECT_EQ(out, &derived);
}

// Once core.lua's getClass is noted, objects bind classes[name] without a
// call into the interpreter; the answer is the function's own: a class
// replaced in "classes" is the one bound, a getClass a script puts in its
// place is called, and a missing "classes" is reported by the function.
TEST_F(LuaObjectTest, ObjectsBindTheClassThatGetClassWouldAnswer) {
    lua.State()->NoteStockClassLookup();
    // The class is replaced after the lookup was noted, so a remembered class table would give the
    // wrong metatable below.
    lua.Run("classes.Widget = { className = 'Other' }");
    {
        Widget widget;
        EXPECT_TRUE(widget.GetTable().GetMetatable() == lua.Run("return classes.Widget"));
        EXPECT_TRUE(lua.State()->GetClass("Nothing").IsNil());
    }
    // The new function answers Gadget when asked for Widget and passes other names on. A widget
    // with Gadget's metatable therefore proves that the script's function was called.
    lua.Run("stock = getClass getClass = function(name) return stock(name == 'Widget' and 'Gadget' or name) end");
    {
        Widget widget;
        EXPECT_TRUE(widget.GetTable().GetMetatable() == lua.State()->GetClass("Gadget"));
    }
    // The stock function is back, but the table it reads is gone. The message has to name rawget,
    // which ties the failure to the Lua function and not to the native shortcut.
    lua.Run("getClass = stock classes = nil");
    lua.ClearDebugText();
    EXPECT_TRUE(lua.State()->GetClass("Widget").IsNil());
    EXPECT_NE(lua.DebugText().find("rawget"), std::string::npos) << lua.DebugText();
}

TEST_F(LuaObjectTest, NestedSetupTablesApplyInnermostFirst) {
    Widget widget;
    // The outer Setup enters the nested one before it records its own tag: c waits for b and b
    // waits for a, which gives "abc".
    widget.Setup(lua.Run("return { tag = 'c', setup = { tag = 'b', setup = { tag = 'a' } } }"));
    EXPECT_EQ(widget.m_SetupOrder, "abc");

    // A setup that refers to itself stops instead of recursing forever.
    Widget looped;
    // The table is its own setup, so following it has no natural end. The check asks only that
    // Setup returns and was applied at least once.
    looped.Setup(lua.Run("local t = { tag = 'x' } t.setup = t return t"));
    EXPECT_FALSE(looped.m_SetupOrder.empty());
}

TEST_F(LuaObjectTest, InitIsTakenOnlyWhenCallable) {
    Widget widget;
    widget.Setup(lua.Run("return { init = 5 }"));
    // A value that cannot be called is not even stored in the object's table.
    EXPECT_TRUE(widget.GetTable().Get("init").IsNil());
    widget.Setup(lua.Run("return { init = function() end }"));
    EXPECT_TRUE(widget.GetTable().Get("init").IsFunction());
    widget.Setup(lua.Run("return { size = 4 }"));
    // A description without init leaves the function from an earlier Setup in place.
    EXPECT_TRUE(widget.GetTable().Get("init").IsFunction());
    EXPECT_EQ(widget.GetSize(), 4);
}

// The table is made when first asked for and binds the class of the
// most-derived constructor; one that a base constructor asked for already is
// rebound at once.
TEST_F(LuaObjectTest, TheTableIsMadeWhenFirstAskedForAndBindsTheMostDerivedClass) {
    class Derived : public Widget {
    public:
        Derived() { BindLuaClass("DerivedWidget"); }
    };
    class Eager : public Widget {
    public:
        Eager() {
            // Asking for the table here creates it while the object is still bound as a Widget.
            // The next line must change the metatable of that same table, or the entry would be
            // lost.
            GetTable()["early"] = true;
            BindLuaClass("DerivedWidget");
        }
    };
    lua.Run("setupMetatable('DerivedWidget', 'Widget')");
    const LuaVar derivedClass = lua.State()->GetClass("DerivedWidget");
    Derived lazy;
    // Both constructors have named a class by now, and neither call created the table; the
    // GetTable below does.
    EXPECT_TRUE(lazy.HasPendingTable());
    EXPECT_TRUE(lazy.GetTable().GetMetatable() == derivedClass);
    EXPECT_FALSE(lazy.HasPendingTable());
    Widget* out = nullptr;
    EXPECT_TRUE(lazy.GetTable().TryToObject(out));
    EXPECT_EQ(out, &lazy);

    Eager eager;
    EXPECT_TRUE(eager.GetTable().GetMetatable() == derivedClass);
    EXPECT_TRUE(eager.GetTable().Get("early").ToBoolean());
}

TEST_F(LuaObjectTest, RedefiningAClassKeepsItsTable) {
    lua.Run("classes.Widget.extra = 'kept'");
    // Defining a class that exists returns the table already there, so what scripts have added to
    // it survives.
    LuaVar again = KX::DefineLuaClass(lua.State(), "Widget", "LuaObject");
    EXPECT_EQ(again.Get("extra").ToString(), "kept");
    EXPECT_TRUE(KX::IsLuaClassDefined(lua.State(), "Widget"));
    EXPECT_FALSE(KX::IsLuaClassDefined(lua.State(), "Nobody"));
}

// An object made while no interpreter runs never gets a table, and one
// whose interpreter closed before its table was made keeps no hold on it.
TEST(LuaObjectTable, NoTableWithoutTheInterpreterTheObjectWasMadeUnder) {
    // A plain TEST is used because the fixture would start an interpreter, and the first object
    // has to be made while there is none.
    ASSERT_EQ(KX::LuaState::GetMain(), nullptr);
    Widget orphan;
    std::unique_ptr<Widget> outlived;
    {
        ScriptTestState lua;
        // GetTable is not called here, so the interpreter closes while this widget's table is
        // still to be made.
        outlived = std::make_unique<Widget>();
    }
    // A new interpreter is running when the tables are asked for. What counts is the one each
    // object was made under, so neither may take a table from this one.
    ScriptTestState later;
    EXPECT_FALSE(orphan.GetTable().HasValue());
    EXPECT_FALSE(outlived->GetTable().HasValue());
}

}  // namespace
