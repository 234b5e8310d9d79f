#pragma once
// CYOXWindow: one node of the engine's UI tree. A window carries an ordered list of render
// objects, hands its named messages to its hook, its listeners and its render objects, and
// computes its rectangle from a layout record.
//
// Lifetime: windows are created from the context's pool and never freed at once. Delete()
// unlinks and marks a window; the next flush frees its handle and recycles it. A window
// never goes away while one of its own operations is on the stack (see BusyScope), so a
// handler may delete the window it serves. Code that keeps a window across a call that may
// delete it keeps its handle and resolves it again (FromHandle).

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "common/CYOXString.h"
#include "common/YOXPoint.h"
#include "common/YOXRect.h"
#include "window/CYOXLayout.h"
#include "window/WndArray.h"

class CIArchive;
class CIEditHook;
class CYOXEditHook;
class CYOXBookingTable;
class CYOXContext;
class CYOXMessage;
class CYOXWindowPool;
class IRender;
class IYOXCharCache;
class YOXAttrValueText;
class YOXCoreCfg;
struct YOXAttrNumber;

// Status bits (bit numbers, as SetBit/DelBit/IsBitSet take them).
enum : int {
    STATUS_IsVisible = 0,
    STATUS_IsCanFocus = 1,
    STATUS_IsClipChildren = 2,
    STATUS_IsExternWindow = 3,
    STATUS_IsHideChildren = 4,
    STATUS_IsCanBeSelected = 5,
    STATUS_IsClipSelf = 6,
    STATUS_IsSelected = 7,
    STATUS_IsFrameWindow = 8,
    STATUS_IsDisable = 9,
    STATUS_IsActive = 10,
    STATUS_IsLocked = 11,
    STATUS_IsParentRender = 12,
    STATUS_IsLockPos = 13,
    STATUS_IsDisableChildren = 14,
    STATUS_IsNotDirty = 15,
    STATUS_IsCharCache = 16,
    STATUS_IsNotSerialChild = 17,
    STATUS_IsOpenIME = 18,
    STATUS_EnableDrag = 19,
    STATUS_BeCareOfAttribute = 20,    // no script constant
    STATUS_IsNotSerialByParent = 21,  // no script constant
    STATUS_IsLongClick = 22,
    STATUS_IsIMEAjust = 23,
    STATUS_UserBitStart = 24,
};

// Hot align values: which point of the rectangle is the window's hot position.
enum : int {
    ALIGN_TOPLEFT = 0,
    ALIGN_TOPCENTER = 1,
    ALIGN_CENTER = 2,
    ALIGN_BOTTOMCENTER = 3,
    ALIGN_BOTTOMLEFT = 4,
    ALIGN_BOTTOMRIGHT = 5,
    ALIGN_TOPRIGHT = 6,
};

class CYOXWindow {
public:
    // Observer called first for every message: (window, name, bytes, byte count, sender).
    using MessageHook = std::function<void(CYOXWindow* window, const char* name,
                                           const uint8_t* bytes, int size, CYOXWindow* sender)>;
    // Stored form of a window (installed by the UI-file code): reads or writes window by
    // the archive's mode.
    using SerialFn = bool (*)(CYOXWindow& window, CIArchive& ar);

    // Keeps a window in memory (and its render objects alive) while one of its operations
    // runs; a flush meanwhile postpones recycling it.
    class BusyScope {
    public:
        explicit BusyScope(CYOXWindow& w) : m_w(w) { ++w.m_nBusy; }
        ~BusyScope() {
            if (--m_w.m_nBusy == 0 && m_w.m_bIdleWork) m_w.DoIdleWork();
        }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        CYOXWindow& m_w;
    };

    // ---- Creation and deletion.
    // A new window in the current context; null when there is no current context.
    static CYOXWindow* Create();
    // Deletes the window: through the parent's DeleteChild when it has one, else directly.
    void Delete();
    // The window of a handle in the current context; null for a stale handle.
    static CYOXWindow* FromHandle(uint32_t handle);

    // ---- Tree (CYOXWindowTree.cpp).
    // Appends child (prepends with last = false). A child that still has a parent is
    // first detached from it with DeleteChild(child, false). Refuses null, this window,
    // an ancestor of this window and deleted windows. True when child is this window's
    // child afterwards (a load handler may have taken it away again).
    bool AddChild(CYOXWindow* child, bool last = true);
    // Unlinks a child of this window and deletes it when free is set.
    bool DeleteChild(CYOXWindow* child, bool free = true);
    void ClearChilds();
    CYOXWindow* GetParent() const { return m_pParent; }
    // Nearest ancestor with exactly this name.
    CYOXWindow* GetParent(std::string_view name) const;
    CYOXWindow* GetRoot();
    CYOXWindow* GetChild(std::string_view name) const;
    // Resolves "a:b:c" one child name per component; null for an empty path or component.
    CYOXWindow* GetYOXWindow(std::string_view path) const;
    CYOXWindow* GetChildByIndex(int index) const;
    int GetChildIndex() const;
    int GetChildCount() const;
    CYOXWindow* GetFirstChild() const { return m_pFirstChild; }
    CYOXWindow* GetLastChild() const { return m_pLastChild; }
    CYOXWindow* GetPrevSibling() const { return m_pPrev; }
    CYOXWindow* GetNextSibling() const { return m_pNext; }
    bool IsChild(const CYOXWindow* w) const { return w && w->m_pParent == this; }
    bool IsAncestorOf(const CYOXWindow* w) const;
    int GetDepth() const;
    // Names from below the root down to this window, joined with ':'.
    CYOXString GetLongName() const;

    // ---- Fields.
    const CYOXString& GetName() const { return m_strName; }
    void SetName(const CYOXString& name) { m_strName = name; }
    const CYOXString& GetClassName() const { return m_strClassName; }
    void SetClassName(const CYOXString& name) { m_strClassName = name; }
    const CYOXString& GetAddString() const { return m_strAddString; }
    void SetAddString(const CYOXString& text) { m_strAddString = text; }
    uint32_t GetAddData() const { return m_nAddData; }
    void SetAddData(uint32_t data) { m_nAddData = data; }
    int GetID() const { return m_nID; }
    uint32_t GetWindowHandle() const { return m_nHandle; }
    CYOXContext* GetContext() const { return m_pContext; }
    uint8_t GetArchiveVersion() const { return m_nArchiveVersion; }
    void SetArchiveVersion(uint8_t version) { m_nArchiveVersion = version; }
    int GetLuaObjRef() const { return m_nLuaObjRef; }
    void SetLuaObjRef(int ref) { m_nLuaObjRef = ref; }
    int GetLayer() const { return m_nLayer; }
    void SetLayer(int layer) { m_nLayer = layer; }
    int GetMaxLayer() const { return m_nMaxLayer; }
    void SetMaxLayer(int layer) { m_nMaxLayer = layer; }
    bool IsLoaded() const { return m_nLoaded != 0; }
    // The window's own configuration store for scripts, created on first use and dropped
    // when the window is recycled.
    YOXCoreCfg* GetCfg();
    // The window's own store when it has one (never creates it).
    YOXCoreCfg* FindCfg() const { return m_pCfg.get(); }
    void SetMessageHook(MessageHook hook);
    bool HasMessageHook() const { return m_pHook != nullptr; }
    // Text cache (owned); dropping it is ClearCharCache.
    void SetCharCache(std::unique_ptr<IYOXCharCache> cache);
    IYOXCharCache* GetCharCache() const { return m_pCharCache.get(); }
    // Drops the text cache of this window and of its ancestors up to the first one that
    // keeps its own (STATUS_IsCharCache).
    void ClearCharCache();

    // ---- Status (CYOXWindowState.cpp).
    void SetBit(int n);
    void DelBit(int n);
    bool IsBitSet(int n) const { return n >= 0 && n < 32 && (m_nStatus >> n) & 1u; }
    uint32_t GetStatus() const { return m_nStatus; }
    bool IsCanFocus() const { return IsBitSet(STATUS_IsCanFocus); }
    bool IsClipChildren() const { return IsBitSet(STATUS_IsClipChildren); }
    bool IsExternWnd() const { return IsBitSet(STATUS_IsExternWindow); }
    bool IsFrameWindow() const { return IsBitSet(STATUS_IsFrameWindow); }
    bool IsDeleted() const { return m_bDeleted; }
    // Handle still resolves to this window and it is not deleted.
    bool IsAlive() const;
    bool IsBusy() const { return m_nBusy > 0; }

    // ---- Visibility, state and selection (CYOXWindowState.cpp).
    void Show();
    void Hide();
    // Own bit set, and every ancestor visible without hiding its children.
    bool IsVisible() const;
    void HideChildren(bool hide);
    bool IsHideChildren() const { return IsBitSet(STATUS_IsHideChildren); }
    void SetState(int state, int notify);
    int GetState() const { return m_nState; }
    int GetOldState() const { return m_nOldState; }
    int GetSubState() const { return m_nSubState; }
    void SetSubState(int state) { m_nSubState = static_cast<uint8_t>(state); }
    bool SetSelected(bool selected);
    bool IsSelected() const {
        return IsBitSet(STATUS_IsCanBeSelected) && IsBitSet(STATUS_IsSelected);
    }
    bool IsCanBeSelected() const { return IsBitSet(STATUS_IsCanBeSelected); }

    // ---- Appearance and margins (CYOXWindowState.cpp).
    void SetMask(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    const uint8_t* GetMask() const { return m_aMask; }
    void SetScale(float x, float y);
    float GetScaleX() const { return m_fScaleX; }
    float GetScaleY() const { return m_fScaleY; }
    void SetClipOffset(int left, int top, int right, int bottom);
    // Clip offsets in the order left, right, top, bottom.
    const uint16_t* GetClipOffset() const { return m_aClipOffset; }
    void SetExtX(int v);
    void SetExtY(int v);
    void SetExtW(int v);
    void SetExtH(int v);
    int GetExtX() const { return m_nExtX; }
    int GetExtY() const { return m_nExtY; }
    int GetExtW() const { return m_nExtW; }
    int GetExtH() const { return m_nExtH; }

    // ---- Geometry (CYOXWindowGeometry.cpp). Rectangles are screen pixels.
    CYOXLayout& GetLayout() { return m_layout; }  // callers that edit it call SetDirty
    const CYOXLayout& GetLayout() const { return m_layout; }
    // Clears the cached rectangle of this window, its subtree and the following siblings
    // laid out from their previous sibling.
    void SetDirty();
    bool IsDirty() const { return !IsBitSet(STATUS_IsNotDirty); }
    // The window's rectangle, computed from the layout and cached until SetDirty.
    YOXRect GetRect();
    YOXRect GetFrame() { return GetRect(); }
    // Stored rectangle of a window without parent laid out against the screen size.
    const YOXRect& GetScreenRect() const { return m_rcScreen; }
    void SetScreenRect(const YOXRect& rect);
    // Reference rectangle: the previous sibling (layout from it), else the parent's
    // rectangle (grown by its ext margins for an extern parent), else empty.
    YOXRect GetParentArea();
    YOXPoint GetPos();
    void SetPos(const YOXPoint& point);
    YOXPoint GetHotPos(bool absolute);
    void SetHotPos(const YOXPoint& point, bool absolute);
    void GetHotPosByRect(const YOXRect& rect, YOXPoint& point, bool absolute);
    int GetHotAlign() const { return m_nHotAlign; }
    void SetHotAlign(int align) { m_nHotAlign = align; }
    int GetHotOffsetX() const { return m_nHotOffsetX; }
    int GetHotOffsetY() const { return m_nHotOffsetY; }
    void SetHotOffset(int x, int y) {
        m_nHotOffsetX = x;
        m_nHotOffsetY = y;
    }
    int GetWidth();
    int GetHeight();
    void SetWidth(int w);
    void SetHeight(int h);
    // Re-anchors one side (SIDE_*) keeping its edge; marks dirty.
    bool SetAligned(int side, int align);
    // The same for a window with a parent, without marking dirty.
    bool SetSideAligned(int side, int align);
    void SetSideOffset(int side, int offset);
    int GetSideOffset(int side) const;
    void NormalAligned(const YOXRect& rect) { m_layout.NormalAligned(rect); }
    // Switches percent offsets on or off keeping the rectangle; false when impossible.
    bool SetPercent(bool on);
    // Switches the reference (0 parent, 1 previous sibling) keeping the rectangle.
    bool SetLayoutFrom(int from);
    // Editor layout actions: "fill", "top", "bottom", "left", "right", "left_right",
    // "top_bottom", "center". False for an unknown action or without a reference window.
    bool DoLayoutAction(std::string_view action);
    YOXRect GetVisualFrame(bool absolute, bool includeSelf);
    void Zoom(float f);
    YOXPoint GetScreenPos() { return GetRect().TopLeft(); }
    YOXPoint ScreenToWindowPos(const YOXPoint& point) { return point - GetScreenPos(); }
    float Distance(CYOXWindow* other);
    void MoveToCenter();
    void GetCloseSiblings(std::string_view className, float distance, WndArray& array);
    CYOXWindow* GetIMEAjustWindow();

    // ---- Drawing requests.
    // Asks the drawing context (through the context's invalidation receiver) to redraw the
    // window's rectangle.
    void Invalidate();

    // ---- Render list (CYOXWindowRender.cpp).
    // Takes ownership of ro, makes this window its owner and appends it; nothing is
    // invalidated. False (ro destroyed) for a deleted window.
    bool AddRender(std::unique_ptr<IRender> ro);
    // Unlinks and destroys ro; false when ro is not in the list.
    bool DelRender(IRender* ro);
    IRender* GetRender(std::string_view text) const;
    IRender* GetRenderByIndex(int index) const;
    std::vector<IRender*> GetRenderList() const;
    int GetRenderCount() const;

    // ---- Z-order (CYOXWindowZOrder.cpp).
    void LayerUp(CYOXWindow* child);
    void LayerDown(CYOXWindow* child);
    void LayerTop(CYOXWindow* child);
    void LayerBottom(CYOXWindow* child);
    void TopMost();
    void RenderLayerUp(IRender* ro);
    void RenderLayerDown(IRender* ro);

    // ---- Messages (CYOXWindowDispatch.cpp).
    // Delivers a message to this window: hook, booked listeners, render objects. Returns 0.
    int ProcMessage(const char* name, CYOXMessage& msg, CYOXWindow* sender,
                    bool unconditional = false);
    // When target processes messageName, this window receives handlerName with the same
    // message. 0 when already booked.
    int BookMsg(const char* messageName, const char* handlerName, CYOXWindow* target);
    int UnbookMsg(const char* messageName, const char* handlerName, CYOXWindow* target);
    const CYOXBookingTable* GetBookings() const { return m_pBookings.get(); }
    // A fresh copy of msg to every descendant (pre-order, each from its parent).
    void BroadcastDown(const char* name, const CYOXMessage& msg, bool unconditional);
    // A fresh copy of msg to every ancestor, nearest first, each from its child.
    void BroadcastUp(const char* name, const CYOXMessage& msg, bool unconditional);
    // "OnLoad" to every window of the subtree not loaded yet.
    void OnLoad();
    // "OnUnload" to the subtree.
    void OnUnload();
    // "OnLanguage" to the subtree, unconditionally.
    void SendLanguage();
    // "OnUpdate" (uint32 elapsed) to the active windows of the subtree.
    void SendUpdate(uint32_t elapsed);

    // ---- Input: hit tests, capture, focus, modal and drag (CYOXWindowInput.cpp).
    // The window at screen point (x, y) in this subtree: the topmost child that answers,
    // else this window when includeSelf and the point lies inside (a window without size
    // takes every point). Hidden and disabled windows answer nothing.
    CYOXWindow* HitTest(int x, int y, bool includeSelf);
    // The editor's pick: like HitTest but ignores visibility and disabling; locked
    // windows answer nothing.
    CYOXWindow* HitTest0(int x, int y, bool includeSelf);
    // Gives this window the capture (and the focus when it can focus).
    void SetCapture();
    bool IsCapture() const;
    void SetFocus();
    bool IsFocus() const;
    // Makes window the modal window, or clears it for null; works on any window.
    void SetModal(CYOXWindow* window);
    // Makes this window the drag source at once.
    void EnableDrag();

    // ---- Stored form.
    // Reads or writes the window through the installed stored form (SerialRecord unless
    // another is installed).
    bool Serial(CIArchive& ar);
    static SerialFn SetSerialFunction(SerialFn fn);

    // ==== Stored record, copies, window lists, attributes and pane commands ===============
    // (CYOXWindowRecord.cpp, CYOXWindowCopy.cpp, CYOXWindowProperties.cpp,
    // CYOXWindowAttribute.cpp, CYOXWindowCommands.cpp)
    // The built-in stored form: the window as one nested record, written or read by the
    // archive's mode. Loading replaces the render list, appends the record's children and
    // sends no message; false when the record could not be read whole.
    bool SerialRecord(CIArchive& ar);
    // Deep copy (subtree and render objects) with new IDs and handles and no parent; null
    // when it fails. No "OnLoad" is sent.
    CYOXWindow* Clone();
    // Clears this window (children and render list) and loads source's stored form into it,
    // keeping its parent, siblings and handle.
    bool ReplaceContent(CYOXWindow& source);
    // Window lists (".child"): appends the windows of file as children (and to array);
    // writes the children.
    bool LoadChildsFromFile(const char* file, WndArray* array = nullptr);
    bool SaveChildsToFile(const char* file);
    // Describes the window's properties (one attribute table serves every window).
    void DeclareProperties(CIEditHook* sink);
    int GetAttributeNameRef(const char* path);
    const char* GetAttribute(int index);
    // Parses text into item index, then notifies ("OnVariableChange", "OnSetAttribute").
    void SetAttribute(int index, const char* text);
    // SetAttribute with the number's text, without making the text unless a notice
    // carries it: the same value, the same notices in the same order.
    void SetAttributeNumber(int index, const YOXAttrNumber& number);
    // The value of an integer item (see CYOXEditHook::GetInteger); false for other items.
    bool GetAttributeInteger(int index, int64_t& out);
    void* GetAddress(int index);
    int GetAttributeType(int index);
    // "CYOXWindow" when the window's table has path, else the type name of the first render
    // object whose table has it, else "".
    CYOXString GetAttributeOwner(const char* path);
    // "OnVariableChange" with name and value (each cut to 255 characters).
    void NotifyVariableChange(const char* name, const char* value);
    // "OnSetAttribute" to the manager's bookings when "IsRemoteDebug" is set.
    void AnnounceSetAttribute(int renderIndex, int index, const char* text);
    // Whether the configuration value "IsRemoteDebug" is set.
    bool IsRemoteDebug() const;
    // Group commands of the property pane: the window group's, the render list's (entry is
    // null for the list itself) and the layout group's.
    void DoWindowCommand(const char* command);
    void DoRenderListCommand(const char* command, IRender* entry);
    void DoLayoutCommand(const char* command);
    // Position of ro in the render list (as GetRenderByIndex counts), -1 when absent.
    int GetRenderIndex(const IRender* ro) const;

private:
    // The notices and invalidation that follow a written attribute.
    void AfterSetAttribute(CYOXEditHook& table, int index, YOXAttrValueText& text);
    bool WriteRecord(CIArchive& ar);
    bool ReadRecord(CIArchive& ar, int depth);
    void SerialHead(CIArchive& ar);
    void SerialTail(CIArchive& ar);
    // Replaces the render list (objects removed while the window is busy are destroyed
    // once it is idle).
    void ReplaceRenders(std::vector<std::unique_ptr<IRender>> renders);
    // Moves the object at from to position to, shifting the others.
    void MoveRender(int from, int to);
    // ==== end of stored record block ======================================================

private:
    friend class CYOXWindowPool;
    friend struct std::default_delete<CYOXWindow>;

    explicit CYOXWindow(CYOXContext& context);
    ~CYOXWindow();
    CYOXWindow(const CYOXWindow&) = delete;
    CYOXWindow& operator=(const CYOXWindow&) = delete;

    // Creation state of every field (a pooled window keeps its script reference and its
    // context).
    void ResetFields();
    // Flush: deletes leftover children, drops bookings, render objects and caches.
    void ResetForPool();
    // The deletion procedure (messages, children, unlink, deleted list).
    void DeleteNow();
    // Links and unlinks without messages.
    void LinkChild(CYOXWindow* child, bool last);
    void UnlinkChild(CYOXWindow* child);
    // Takes child out of the sibling list; its parent and its own links stay.
    void SpliceOutChild(CYOXWindow* child);
    // Moves a child in the sibling order in front of before (to the end for null).
    void MoveChildBefore(CYOXWindow* child, CYOXWindow* before);
    int FindRender(const IRender* ro) const;
    // Marks following siblings laid out from their previous sibling dirty, starting at w.
    static void DirtyPreviewChain(CYOXWindow* w);
    void NotifySized(bool heightChanged);
    void InvalidateRect(const YOXRect& rect);
    bool HasReferenceWindow() const;
    void DoIdleWork();
    CYOXBookingTable& EnsureBookings();

    // Tree links.
    CYOXWindow* m_pParent = nullptr;
    CYOXWindow* m_pPrev = nullptr;
    CYOXWindow* m_pNext = nullptr;
    CYOXWindow* m_pFirstChild = nullptr;
    CYOXWindow* m_pLastChild = nullptr;
    std::unique_ptr<CYOXBookingTable> m_pBookings;

    CYOXString m_strName;
    CYOXString m_strClassName;
    CYOXString m_strAddString;
    uint32_t m_nStatus = 1u << STATUS_IsVisible;
    std::shared_ptr<const MessageHook> m_pHook;
    uint8_t m_nArchiveVersion = 15;
    uint8_t m_nState = 0;
    uint8_t m_nOldState = 255;
    uint8_t m_nSubState = 255;
    uint16_t m_aClipOffset[4] = {};  // left, right, top, bottom
    int32_t m_nExtX = 0, m_nExtY = 0, m_nExtW = 0, m_nExtH = 0;
    CYOXLayout m_layout;
    uint32_t m_nAddData = 0xFFFFFFFFu;
    int32_t m_nLoaded = 0;
    int32_t m_nID = 0;
    uint32_t m_nHandle = 0;
    int32_t m_nMaxLayer = 0;
    int32_t m_nLayer = 0;
    YOXRect m_rcLayout;
    YOXRect m_rcScreen;
    float m_fScaleX = 1.0f, m_fScaleY = 1.0f;
    // Render list. While the window is busy, removed objects leave a null slot and wait
    // in m_renderGraveyard; both are cleaned up when the window becomes idle.
    std::vector<std::unique_ptr<IRender>> m_renders;
    std::vector<std::unique_ptr<IRender>> m_renderGraveyard;
    int32_t m_nHotOffsetX = 0, m_nHotOffsetY = 0;
    int32_t m_nHotAlign = ALIGN_CENTER;
    uint8_t m_aMask[4] = {255, 255, 255, 255};  // red, green, blue, alpha
    bool m_bDeleted = false;
    bool m_bDeleting = false;  // deletion in progress (messages still delivered)
    int32_t m_nLuaObjRef = -1;
    CYOXContext* m_pContext;
    std::unique_ptr<YOXCoreCfg> m_pCfg;
    std::unique_ptr<IYOXCharCache> m_pCharCache;
    int m_nBusy = 0;
    bool m_bIdleWork = false;  // render-list holes to close when the window gets idle
};
