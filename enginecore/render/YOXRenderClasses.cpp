// The engine's render-object classes in registration order. A class that is not built yet
// has no creator: objects of it load as stand-ins that keep their stored bytes. Fill in the
// creator (YOXCreateRenderOf<CRenderObject_...>) when the class arrives.
#include "render/CRenderObject_BridgeMessage.h"
#include "render/CRenderObject_DraggingLogic.h"
#include "render/CRenderObject_EventLogic.h"
#include "render/CRenderObject_LayoutLogic.h"
#include "render/CRenderObject_Line.h"
#include "render/CRenderObject_LuaLogic.h"
#include "render/CRenderObject_Pitcture.h"
#include "render/CRenderObject_MiniLogic.h"
#include "render/CRenderObject_MoveLogic.h"
#include "render/CRenderObject_Rectangle.h"
#include "render/CRenderObject_SliderLogic.h"
#include "render/CRenderObject_TimerLogic.h"
#include "render/CRenderObject_TweenLogic.h"
#include "render/CRenderObject_XMLLuaLogic.h"
#include "render/CYOXRenderRegistry.h"

namespace {

// One row per type name: its creator (null on some rows), whether the name is listed, and, for an
// alias, the type name it points to. On a row with aliasOf set the creator is not used.
struct ClassRow {
    const char* typeName;
    CYOXRenderRegistry::Creator creator;
    bool listed;
    const char* aliasOf;  // null unless an alias
};

// Rows are registered in array order, so this order is the registration order. Both alias rows,
// "VariableChange" to "EventLogic" and "ArrayYOXWindowLogic" to "ArrayLogic", come after the row
// they point to.
constexpr ClassRow kClasses[] = {
    {"EditBox", nullptr, true, nullptr},  // CRenderObject_EditBox
    {"Picture", &YOXCreateRenderOf<CRenderObject_Pitcture>, true, nullptr},
    {"Frame", nullptr, true, nullptr},      // CRenderObject_Frame
    {"FrameHorz", nullptr, true, nullptr},  // CRenderObject_FrameHorz
    {"FrameVert", nullptr, true, nullptr},  // CRenderObject_FrameVert
    {"Line", &YOXCreateRenderOf<CRenderObject_Line>, true, nullptr},
    {"Link", nullptr, true, nullptr},  // CRenderObject_Link
    {"Rectangle", &YOXCreateRenderOf<CRenderObject_Rectangle>, true, nullptr},
    {"Animate", nullptr, true, nullptr},      // CRenderObject_Animate
    {"Window", nullptr, true, nullptr},       // CRenderObject_Window
    {"Context", nullptr, true, nullptr},      // CRenderObject_Context
    {"UserRender", nullptr, true, nullptr},   // CRenderObject_UserRender
    {"PictureMix", &YOXCreateRenderOf<CRenderObject_PitctureMix>, false, nullptr},
    {"Particle", nullptr, true, nullptr},     // CRenderObject_Particle
    {"BridgeMessage", &YOXCreateRenderOf<CRenderObject_BridgeMessage>, true, nullptr},
    {"MiniLogic", &YOXCreateRenderOf<CRenderObject_MiniLogic>, false, nullptr},
    {"LuaLogic", &YOXCreateRenderOf<CRenderObject_LuaLogic>, true, nullptr},
    {"EventLogic", &YOXCreateRenderOf<CRenderObject_EventLogic>, true, nullptr},
    {"XMLLuaLogic", &YOXCreateRenderOf<CRenderObject_XMLLuaLogic>, false, nullptr},
    {"EffectLogic", nullptr, true, nullptr},  // CRenderObject_Effect
    {"ArrayLogic", &YOXCreateRenderOf<CRenderObject_ArrayLogic>, true, nullptr},
    {"ResizeLogic", &YOXCreateRenderOf<CRenderObject_ResizeLogic>, true, nullptr},
    {"TweenLogic", &YOXCreateRenderOf<CRenderObject_TweenLogic>, true, nullptr},
    {"SliderLogic", &YOXCreateRenderOf<CRenderObject_SliderLogic>, true, nullptr},
    {"DraggingLogic", &YOXCreateRenderOf<CRenderObject_DraggingLogic>, true, nullptr},
    {"VariableChange", nullptr, false, "EventLogic"},
    {"ProgressControl", nullptr, false, nullptr},  // CRenderObject_ProgressControl
    {"TopmostLogic", &YOXCreateRenderOf<CRenderObject_TopmostLogic>, false, nullptr},
    {"VertScrollBar", nullptr, false, nullptr},  // CRenderObject_VertScrollBar
    {"HorzScrollBar", nullptr, false, nullptr},  // CRenderObject_HorzScrollBar
    {"PictureFrame", &YOXCreateRenderOf<CRenderObject_PictureFrame>, false, nullptr},
    {"MoveLogic", &YOXCreateRenderOf<CRenderObject_MoveLogic>, false, nullptr},
    {"TimerLogic", &YOXCreateRenderOf<CRenderObject_TimerLogic>, false, nullptr},
    {"ArrayYOXWindowLogic", nullptr, false, "ArrayLogic"},
};

}  // namespace

// Clear runs before any row is added, so each call registers the whole table from the start rather
// than adding to earlier registrations.
void YOXRegisterRenderClasses(CYOXRenderRegistry& registry) {
    registry.Clear();
    for (const ClassRow& row : kClasses) {
        // An alias is recognised only by a non-null aliasOf. The listed flag is passed on in both
        // branches, so an alias can be unlisted while its target is listed (as with
        // "VariableChange").
        if (row.aliasOf)
            registry.RegisterAlias(row.typeName, row.aliasOf, row.listed);
        else
            registry.Register(row.typeName, row.creator, row.listed);
    }
}

// Fills the registry returned by CYOXRenderRegistry::Get().
void YOXRegisterRenderClasses() {
    YOXRegisterRenderClasses(CYOXRenderRegistry::Get());
}
