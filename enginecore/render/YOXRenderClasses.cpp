// The engine's render-object classes in registration order. A class that is not built yet
// has no creator: objects of it load as stand-ins that keep their stored bytes. Fill in the
// creator (YOXCreateRenderOf<CRenderObject_...>) when the class arrives.
#include "render/CRenderObject_BridgeMessage.h"
#include "render/CRenderObject_Container.h"
#include "render/CRenderObject_DraggingLogic.h"
#include "render/CRenderObject_EditBox.h"
#include "render/CRenderObject_EventLogic.h"
#include "render/CRenderObject_Frame.h"
#include "render/CRenderObject_LayoutLogic.h"
#include "render/CRenderObject_Line.h"
#include "render/CRenderObject_LuaLogic.h"
#include "render/CRenderObject_MiniLogic.h"
#include "render/CRenderObject_MoveLogic.h"
#include "render/CRenderObject_Particle.h"
#include "render/CRenderObject_Pitcture.h"
#include "render/CRenderObject_Rectangle.h"
#include "render/CRenderObject_ScrollBar.h"
#include "render/CRenderObject_SliderLogic.h"
#include "render/CRenderObject_TimerLogic.h"
#include "render/CRenderObject_TweenLogic.h"
#include "render/CRenderObject_XMLLuaLogic.h"
#include "render/CYOXRenderRegistry.h"

namespace {

struct ClassRow {
    const char* typeName;
    CYOXRenderRegistry::Creator creator;
    bool listed;
    const char* aliasOf;  // null unless an alias
};

constexpr ClassRow kClasses[] = {
    {"EditBox", &YOXCreateRenderOf<CRenderObject_EditBox>, true, nullptr},
    {"Picture", &YOXCreateRenderOf<CRenderObject_Pitcture>, true, nullptr},
    {"Frame", &YOXCreateRenderOf<CRenderObject_Frame>, true, nullptr},
    {"FrameHorz", &YOXCreateRenderOf<CRenderObject_FrameHorz>, true, nullptr},
    {"FrameVert", &YOXCreateRenderOf<CRenderObject_FrameVert>, true, nullptr},
    {"Line", &YOXCreateRenderOf<CRenderObject_Line>, true, nullptr},
    {"Link", &YOXCreateRenderOf<CRenderObject_Link>, true, nullptr},
    {"Rectangle", &YOXCreateRenderOf<CRenderObject_Rectangle>, true, nullptr},
    {"Animate", &YOXCreateRenderOf<CRenderObject_Animate>, true, nullptr},
    {"Window", &YOXCreateRenderOf<CRenderObject_Window>, true, nullptr},
    {"Context", &YOXCreateRenderOf<CRenderObject_Context>, true, nullptr},
    {"UserRender", &YOXCreateRenderOf<CRenderObject_UserRender>, true, nullptr},
    {"PictureMix", &YOXCreateRenderOf<CRenderObject_PitctureMix>, false, nullptr},
    {"Particle", &YOXCreateRenderOf<CRenderObject_Particle>, true, nullptr},
    {"BridgeMessage", &YOXCreateRenderOf<CRenderObject_BridgeMessage>, true, nullptr},
    {"MiniLogic", &YOXCreateRenderOf<CRenderObject_MiniLogic>, false, nullptr},
    {"LuaLogic", &YOXCreateRenderOf<CRenderObject_LuaLogic>, true, nullptr},
    {"EventLogic", &YOXCreateRenderOf<CRenderObject_EventLogic>, true, nullptr},
    {"XMLLuaLogic", &YOXCreateRenderOf<CRenderObject_XMLLuaLogic>, false, nullptr},
    {"EffectLogic", &YOXCreateRenderOf<CRenderObject_Effect>, true, nullptr},
    {"ArrayLogic", &YOXCreateRenderOf<CRenderObject_ArrayLogic>, true, nullptr},
    {"ResizeLogic", &YOXCreateRenderOf<CRenderObject_ResizeLogic>, true, nullptr},
    {"TweenLogic", &YOXCreateRenderOf<CRenderObject_TweenLogic>, true, nullptr},
    {"SliderLogic", &YOXCreateRenderOf<CRenderObject_SliderLogic>, true, nullptr},
    {"DraggingLogic", &YOXCreateRenderOf<CRenderObject_DraggingLogic>, true, nullptr},
    {"VariableChange", nullptr, false, "EventLogic"},
    {"ProgressControl", &YOXCreateRenderOf<CRenderObject_ProgressControl>, false, nullptr},
    {"TopmostLogic", &YOXCreateRenderOf<CRenderObject_TopmostLogic>, false, nullptr},
    {"VertScrollBar", &YOXCreateRenderOf<CRenderObject_VertScrollBar>, false, nullptr},
    {"HorzScrollBar", &YOXCreateRenderOf<CRenderObject_HorzScrollBar>, false, nullptr},
    {"PictureFrame", &YOXCreateRenderOf<CRenderObject_PictureFrame>, false, nullptr},
    {"MoveLogic", &YOXCreateRenderOf<CRenderObject_MoveLogic>, false, nullptr},
    {"TimerLogic", &YOXCreateRenderOf<CRenderObject_TimerLogic>, false, nullptr},
    {"ArrayYOXWindowLogic", nullptr, false, "ArrayLogic"},
};

}  // namespace

void YOXRegisterRenderClasses(CYOXRenderRegistry& registry) {
    registry.Clear();
    for (const ClassRow& row : kClasses) {
        if (row.aliasOf)
            registry.RegisterAlias(row.typeName, row.aliasOf, row.listed);
        else
            registry.Register(row.typeName, row.creator, row.listed);
    }
}

void YOXRegisterRenderClasses() {
    YOXRegisterRenderClasses(CYOXRenderRegistry::Get());
}
