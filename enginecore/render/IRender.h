#pragma once
// IRender: the base of every render object, the drawn parts and behaviours that a window
// carries in its render list. A window draws its objects and hands them its messages in
// list order; each object answers the messages it registered a handler for.
//
// The public data members are the shared properties (their names are the property names
// the editor and the attribute system use).

#include <cstdint>
#include <memory>

#include "common/CYOXNameTree.h"
#include "common/CYOXString.h"
#include "common/YOXRect.h"
#include "window/CYOXLayout.h"

class CIArchive;
class CIEditHook;
class CYOXDC;
class CYOXEditHook;
class CYOXMessage;
class CYOXWindow;
class YOXAttrValueText;
class YOXCoreCfg;
struct YOXAttrNumber;

class IRender {
public:
    // A message handler: (object, message name, owner window, message, sender). Member
    // functions are bound with IRender::Bind<&Class::Method>().
    using Handler = void (*)(IRender* self, const char* name, CYOXWindow* window, CYOXMessage& msg,
                             CYOXWindow* sender);

    IRender();
    IRender(const IRender&) = delete;
    IRender& operator=(const IRender&) = delete;

    // ---- Virtual operations, in slot order.
    // Type name of the class ("Picture", "EditBox", ...), as written into UI files.
    virtual const char* GetID() const = 0;
    // Reads or writes the class's own fields, by the archive's mode.
    virtual void Serial(CIArchive& ar) = 0;
    // Describes the editable properties to the editor's property sink.
    virtual void DeclareProperties(CIEditHook* sink) = 0;
    // Draws the object; rect is the owner window's rectangle on screen.
    virtual void Render(CYOXDC* dc, const YOXRect& rect) = 0;
    // Nonzero when the window must call Render.
    virtual int IsRender() { return 1; }
    virtual ~IRender();

    // ---- Message delivery.
    // Sets the owner to window, runs the class's message hook, then the handler registered
    // for name (with the message rewound). Stops as soon as the window has been deleted.
    void ProcMessage(CYOXWindow* window, const char* name, CYOXMessage& msg, CYOXWindow* sender);
    // Adds a handler for name; the first registration stays (false for a second one).
    bool RegisterHandler(const char* name, Handler handler);
    bool HasHandler(const char* name) const { return m_handlers.Find(name) != nullptr; }
    int GetHandlerCount() const { return m_handlers.GetCount(); }
    // Class-level hook that sees every message before the handler table.
    void SetMessageHook(Handler hook) { m_pMessageHook = hook; }

    // Adapts a member function void (C::*)(const char*, CYOXWindow*, CYOXMessage&,
    // CYOXWindow*) to a Handler.
    template <auto Method>
    static Handler Bind() {
        return &Thunk<Method>;
    }

    // ---- Creation and stored form (IRenderSerial.cpp).
    // A new object of the class registered under typeName (exact bytes); null for an unknown
    // name or a class that is not built.
    static std::unique_ptr<IRender> CreateRender(const char* typeName);
    // A new object of the same class with the same stored state and no owner; null when the
    // class cannot be created.
    std::unique_ptr<IRender> Clone() const;
    // The complete stored form: the shared fields, then the class's own, in one nested
    // message. Loading returns false when the message or its fields could not be read.
    bool SerialObject(CIArchive& ar);

    // ---- Attributes (IRenderAttribute.cpp), by index in description order. The class's
    // table is built from this object on first use.
    const char* GetAttribute(int index);
    // Stores text, then tells the owner (see the source for the notifications).
    void SetAttribute(int index, const char* text);
    // SetAttribute with the number's text, without making the text unless a notice
    // carries it: the same value, the same notices in the same order.
    void SetAttributeNumber(int index, const YOXAttrNumber& number);
    // The value of an integer item (see CYOXEditHook::GetInteger); false for other items.
    bool GetAttributeInteger(int index, int64_t& out);
    void* GetAddress(int index);
    // Index of the property with that path; a cached index other than -1 and 0 is used as it
    // is.
    int GetAttributeNameRef(const char* name, int index = -1);
    int GetAttributeType(int index);
    // The class's attribute table (or the object's own, see UpdateAttributeTable), built from
    // this object when empty and bound to it; null for a class without one.
    CYOXEditHook* GetAttributeTable();
    CYOXEditHook* GetPropertySink() const { return m_pSink; }

    // ---- Drawing.
    // Whether the window draws the object in a pass over layer (-1: all layers) while the
    // window is in state and subState.
    bool IsDrawnIn(int layer, int state, int subState);

    // ---- Fields.
    CYOXWindow* GetOwner() const { return m_pOwner; }
    void SetOwner(CYOXWindow* window) { m_pOwner = window; }
    const CYOXString& GetName() const { return m_strName; }
    void SetName(const CYOXString& name) { m_strName = name; }
    // Private configuration store, created on first use, never stored, freed with the
    // object.
    YOXCoreCfg* GetCfg();

    // Whether the object takes part in drawing and messages for the window's state.
    bool IsActiveInState(int state) const { return State == -1 || State == state; }

    int32_t IsVisible = 1;   // drawn and offered messages only while 1
    int32_t nLayer = 0;      // layer within the owner window, 0..10
    int32_t State = -1;      // window state in which the object is active; -1: every state
    int32_t SubState = -1;   // window sub state in which the object is drawn; -1: every one
    int32_t nBlendMode = 0;  // blend mode set on the drawing context before drawing
    CYOXLayout LayoutRect;   // where the object lies inside the owner window's rectangle

protected:
    // Every class installs its class's attribute table in its constructor.
    void SetPropertySink(CYOXEditHook* sink) { m_pSink = sink; }
    // Runs before every use of the attribute table. A class whose declarations depend on
    // the object, not only on its class, installs a table of the object's own here.
    virtual void UpdateAttributeTable() {}
    // The table shared by all objects of class T.
    template <class T>
    static CYOXEditHook* ClassSink();
    // The shared groups that most classes show after their own group: "Base" (RenderID,
    // Name, IsVisible, BlendMode, Layer, State, SubState) and "LayoutRect".
    void DeclareBase(CIEditHook* sink);
    // The shared fields of the stored form, in stored order.
    void SerialCommon(CIArchive& ar);

private:
    // The notices and invalidation that follow a written attribute (owner null: none).
    void AfterSetAttribute(CYOXWindow* owner, const char* path, int index, YOXAttrValueText& text);
    template <class T>
    struct MethodClass;
    template <class C>
    struct MethodClass<void (C::*)(const char*, CYOXWindow*, CYOXMessage&, CYOXWindow*)> {
        using type = C;
    };
    template <auto Method>
    static void Thunk(IRender* self, const char* name, CYOXWindow* window, CYOXMessage& msg,
                      CYOXWindow* sender) {
        using C = typename MethodClass<decltype(Method)>::type;
        (static_cast<C*>(self)->*Method)(name, window, msg, sender);
    }

    CYOXWindow* m_pOwner = nullptr;
    CYOXString m_strName;
    Handler m_pMessageHook = nullptr;
    CYOXNameTree<Handler> m_handlers;
    std::unique_ptr<YOXCoreCfg> m_pCfg;
    CYOXEditHook* m_pSink = nullptr;
};

// One attribute table per class, created on first use and kept for the life of the program.
CYOXEditHook* YOXNewClassSink();
template <class T>
CYOXEditHook* IRender::ClassSink() {
    static CYOXEditHook* sink = YOXNewClassSink();
    return sink;
}
